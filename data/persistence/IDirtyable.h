// The change mark a kept object carries so its JsonPersistence knows when the
// file is out of date. The object sets the mark itself whenever it changes;
// the persistence clears it after each write attempt.
#pragma once

class IDirtyable {
public:
    virtual ~IDirtyable() = default;
    virtual bool GetDirty() const = 0;
    virtual void SetDirty(bool dirty) = 0;
};
