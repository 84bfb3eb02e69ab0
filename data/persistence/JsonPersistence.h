// Keeps one object of a record type T in its own JSON file under the
// persistent data folder: loaded once by Init, rewritten (indented, through
// the shared background writer) on the first fixed step after T has marked
// itself dirty. A file that exists but does not load is moved aside
// (".unreadable") before Init starts afresh. T must be registered as a record
// (its field table is what is written) and implement IDirtyable.
// The owner finds the component and calls Init; nothing here loads on its own.
#pragma once

#include <concepts>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "data/persistence/IDirtyable.h"
#include "engine/core/Component.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/Files.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"

template <class T>
class JsonPersistence : public engine::Component {
public:
    // T implements JsonPersistence<T>::IDirtyable; one interface serves every T.
    using IDirtyable = ::IDirtyable;
    static_assert(std::is_base_of_v<::IDirtyable, T>, "JsonPersistence<T> needs T to implement IDirtyable");
    static_assert(std::is_default_constructible_v<T>, "JsonPersistence<T> makes a new T when nothing is loaded");

    // Scene data: a sub-folder of the persistent folder, and the file's name without ".json".
    std::string directory;
    std::string filename;
    // Null until Init has run.
    std::unique_ptr<T> persistence;

    void Init() {
        if (TryLoad(persistence)) return;
        KeepAside();
        persistence = std::make_unique<T>();
    }

    // A missing file is not a failure worth a line; anything else that stops a
    // load (unreadable, not JSON, the wrong shape, or JSON null) is logged.
    bool TryLoad(std::unique_ptr<T>& loaded) {
        loaded.reset();
        // A write of this process still on its way is the newest text: let it land.
        engine::BackgroundWriter::Shared().Flush();
        const std::filesystem::path path = GetFilePath();
        if (!engine::Files::Exists(path)) return false;
        try {
            const auto text = engine::Files::ReadAll(path);
            if (!text) return FailLoad("the file could not be read");
            std::string parseError;
            const auto json = engine::ParseJson(*text, &parseError);
            if (!json) return FailLoad(parseError);
            // NOTE: null would leave the owner with no object at all; it is a
            // failed load like any other, so Init starts from a new T.
            if (json->is_null()) return FailLoad("the file holds null");
            auto object = std::make_unique<T>();
            engine::FromJson(*json, *object);
            loaded = std::move(object);
            return true;
        } catch (const std::exception& e) {
            return FailLoad(e.what());
        }
    }

    // NOTE: the next write would replace a file that did not load, and every
    // record it held would be gone; it is moved aside first, under a name of
    // its own, so nothing is lost that could still be mended by hand.
    void KeepAside() const {
        const std::filesystem::path path = GetFilePath();
        std::error_code error;
        if (!std::filesystem::exists(path, error)) return;
        for (int attempt = 0; attempt < 1000; ++attempt) {
            std::filesystem::path kept = path;
            kept += attempt == 0 ? ".unreadable" : ".unreadable." + std::to_string(attempt);
            if (std::filesystem::exists(kept, error)) continue;
            std::filesystem::rename(path, kept, error);
            if (error) break;
            engine::Log::Warning(
                "{0}", "The unreadable " + TypeName() + " file " + path.string() + " is kept as " + kept.string());
            return;
        }
        engine::Log::Warning("{0}", "The unreadable " + TypeName() + " file " + path.string() +
                                        " could not be kept aside; the next write replaces it");
    }

    // A failure to create the folder is deliberately not caught: it leaves
    // the caller's dirty mark set, so the next fixed step tries again.
    void Save() {
        std::filesystem::create_directories(GetDirectoryPath());
        try {
            if (!persistence) return;
            std::string text = IndentedText(*persistence);
            // The replace (temporary file, flush, rename) runs on the shared
            // writer's thread; the newest text of a file wins, and pause and
            // quit wait for it.
            engine::BackgroundWriter::Shared().Write(GetFilePath(), std::move(text),
                                                     [prefix = "Failed to save " + TypeName() + " to " + GetFilePath() +
                                                               ": "](const engine::WriteResult& result) {
                                                         if (!result.ok)
                                                             engine::Log::Error("{0}", prefix + result.error);
                                                     });
        } catch (const std::exception& e) {
            FailSave(e.what());
        }
    }

    bool Clear() {
        // A write still on its way would bring the file back after the delete.
        engine::BackgroundWriter::Shared().Flush();
        const std::filesystem::path path = GetFilePath();
        try {
            if (!engine::Files::Exists(path)) return false;
            if (engine::Files::Delete(path)) return true;
            LogFailure("Failed to clear ", " from ", "the file could not be deleted");
        } catch (const std::exception& e) {
            LogFailure("Failed to clear ", " from ", e.what());
        }
        return false;
    }

    std::string GetDirectoryPath() const { return (engine::Files::PersistentDataPath() / directory).string(); }
    std::string GetFilePath() const {
        return (std::filesystem::path(GetDirectoryPath()) / filename).string() + ".json";
    }

    // The mark is cleared after a failed write too: a write that failed is
    // retried only after the next change. A folder that cannot be made keeps
    // the mark, so every fixed step tries again; that failure is logged once
    // until it changes or a save goes through, not fifty times a second.
    void FixedUpdate() override {
        if (!persistence || !persistence->GetDirty()) return;
        try {
            Save();
        } catch (const std::filesystem::filesystem_error& e) {
            if (_folderFailure != e.what()) LogFailure("Failed to save ", " to ", e.what());
            _folderFailure = e.what();
            return;
        }
        _folderFailure.clear();
        persistence->SetDirty(false);
    }

private:
    std::string _folderFailure;  // the last one logged, while it lasts

    // A record that keeps its own text up to date (the same indented JSON)
    // spares a serialisation of the whole object on every write.
    static std::string IndentedText(const T& record) {
        if constexpr (requires {
                          { record.DumpIndentedText() } -> std::convertible_to<std::string>;
                      })
            return record.DumpIndentedText();
        else
            return engine::DumpIndented(engine::ToJson(record));
    }

    static std::string TypeName() {
        if (const engine::TypeInfo* info = engine::TypeRegistry::Of<T>()) return info->shortName;
        return "record";
    }

    void LogFailure(std::string_view verb, std::string_view preposition, std::string_view reason) const {
        // Built whole rather than used as a format, so braces in a path or reason stay text.
        engine::Log::Error("{0}", std::string(verb) + TypeName() + std::string(preposition) + GetFilePath() + ": " +
                                      std::string(reason));
    }
    bool FailLoad(std::string_view reason) const {
        LogFailure("Failed to load ", " from ", reason);
        return false;
    }
    void FailSave(std::string_view reason) const { LogFailure("Failed to save ", " to ", reason); }
};

// Registers JsonPersistence<T> as a component of its own name (one per kept
// record type) with its two scene-set fields, so content can place it.
template <class T>
engine::TypeBuilder<JsonPersistence<T>> RegisterJsonPersistence(std::string fullName) {
    return engine::RegisterComponent<JsonPersistence<T>>(std::move(fullName))
        .Field("directory", &JsonPersistence<T>::directory)
        .Field("filename", &JsonPersistence<T>::filename);
}
