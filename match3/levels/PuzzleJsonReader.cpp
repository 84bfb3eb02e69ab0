/*
 * Turns the text of a level or configuration file into objects, or throws a JsonFileError that
 * says where the trouble is. ParseText bounds and parses the text, then ReadElement matches
 * "$type" against a closed list of Kinds. The chosen class's Fields table sends each key to a
 * reader fitted to the member's type, and list members lead back to ReadElement for their entries.
 * The tables are constants at namespace scope, so the references and spans that Kinds and readers
 * keep stay valid. A key absent from the file leaves the member's default, while an unknown key
 * fails the read.
 */
#include "match3/levels/PuzzleJsonReader.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <vector>

#include "engine/json/Json.h"

namespace Cobbleton::Core {

using namespace Game::Common;
using engine::Json;
using Game::Tutorial::LevelTutorialStep;

namespace {

// Where a value sits: the file and the element path ("tiles[3]"); the field
// is given with each failure.
struct Where {
    // Borrowed, not owned: it points at the caller's file name, which has to outlive each Where
    // built from it.
    const std::string* file;
    std::string path;

    // From the root, Element("tiles", 3) gives the path "tiles[3]". Going on from
    // "tutorialSteps[0]", Member("unmaskedTools") gives "tutorialSteps[0].unmaskedTools".
    Where Element(std::string_view field, std::size_t index) const {
        return {file, Join(field) + "[" + std::to_string(index) + "]"};
    }
    Where Member(std::string_view field) const { return {file, Join(field)}; }
    // The root has an empty path, so its fields get no leading dot.
    std::string Join(std::string_view field) const {
        return path.empty() ? std::string(field) : path + "." + std::string(field);
    }
};

// Leaves out the path or the field when it is empty. A bad candy in the fourth tile reads:
// level.json, tiles[3], field "type": "Pink" is not a CandyType. Since it never returns, callers
// can end on it without a return value.
[[noreturn]] void Fail(const Where& where, std::string_view field, const std::string& what) {
    std::string message = *where.file;
    if (!where.path.empty()) message += ", " + where.path;
    if (!field.empty()) message += ", field \"" + std::string(field) + "\"";
    message += ": " + what;
    throw JsonFileError(message);
}

// Words the value's kind to follow "got" in a message. Both integer kinds read alike, because the
// sign makes no difference to whoever edits the file.
std::string KindOf(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number with a fraction";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

// Takes whole numbers that fit 32 bits and never rounds or clamps. A value held as floating point
// is refused even when its fraction is zero, as in 3.0.
int ReadInt(const Json& json, const Where& where, std::string_view field) {
    if (!json.is_number_integer()) Fail(where, field, "expected an integer, got " + KindOf(json));
    constexpr auto low = std::numeric_limits<std::int32_t>::min();
    constexpr auto high = std::numeric_limits<std::int32_t>::max();
    // Unsigned values are compared as unsigned first. Read as signed 64-bit, 18446744073709551615
    // would become -1 and slip through the range test below. Here 2147483647 passes and 2147483648
    // fails.
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(high)) Fail(where, field, json.dump() + " is out of range");
        return static_cast<int>(value);
    }
    const auto value = json.get<std::int64_t>();
    if (value < low || value > high) Fail(where, field, json.dump() + " is out of range");
    return static_cast<int>(value);
}

// Integers are welcome too, so both 1 and 1.5 can fill a float member.
float ReadFloat(const Json& json, const Where& where, std::string_view field) {
    if (!json.is_number()) Fail(where, field, "expected a number, got " + KindOf(json));
    const double value = json.get<double>();
    // Tested while the value is still a double, because converting one beyond float's range is
    // undefined behaviour.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        Fail(where, field, json.dump() + " is out of range");
    return static_cast<float>(value);
}

// Nothing is converted: 0, 1 and "true" all fail.
bool ReadBool(const Json& json, const Where& where, std::string_view field) {
    if (!json.is_boolean()) Fail(where, field, "expected true or false, got " + KindOf(json));
    return json.get<bool>();
}

std::string ReadString(const Json& json, const Where& where, std::string_view field) {
    if (!json.is_string()) Fail(where, field, "expected a string, got " + KindOf(json));
    return json.get<std::string>();
}

template <class E>
E ReadEnumName(const Json& json, const Where& where, std::string_view field) {
    // The enumeration's own name goes into the messages, so a bad value is reported with the list
    // it should have come from.
    const std::string typeName(EnumNames<E>::typeName);
    // Numbers are refused even when they match a member's value, so renumbering an enumeration
    // cannot change what a file means.
    if (!json.is_string()) Fail(where, field, "expected a " + typeName + " name, got " + KindOf(json));
    const auto& name = json.get_ref<const std::string&>();
    // The match is exact, including case: "RedCandy" is found among the CandyType names,
    // "redCandy" is not.
    auto value = ParseEnum<E>(name);
    if (!value) Fail(where, field, "\"" + name + "\" is not a " + typeName);
    return *value;
}

// A class's fields by exact name; keys that name none fail the read.
template <class T>
class Fields {
public:
    using Reader = std::function<void(const Json&, T&, const Where&, std::string_view)>;

    template <class M>
    Fields& Add(std::string_view name, M T::*member) {
        // The lambda keeps the member pointer, and M, deduced from that pointer, settles at
        // compile time which reader runs. The entry holds only a view of the name, so names have
        // to outlive the table, as string literals do.
        _entries.push_back({name, [member](const Json& json, T& out, const Where& where, std::string_view field) {
                                out.*member = ReadValue<M>(json, where, field);
                            }});
        return *this;
    }
    // An enumeration-keyed dictionary: entries read merge into the field's
    // defaults, so a file that prices one booster leaves the others as they were.
    template <class K, class V>
    Fields& Add(std::string_view name, engine::OrderedMap<K, V> T::*member) {
        // Overload resolution prefers this more specialised Add for map members, so a table lists
        // them just like plain fields.
        _entries.push_back({name, [member](const Json& json, T& out, const Where& where, std::string_view field) {
                                if (!json.is_object())
                                    Fail(where, field,
                                         "expected an object keyed by " + std::string(EnumNames<K>::typeName) +
                                             ", got " + KindOf(json));
                                // Steps the path into the dictionary, so a bad "Bomb" entry of
                                // availableBoosters is reported at path availableBoosters, field
                                // "Bomb".
                                const Where inner = where.Member(field);
                                for (const auto& [key, value] : json.items()) {
                                    // JSON keys are strings, so the key is matched by member name
                                    // here; ReadEnumName handles only enumerations that appear as
                                    // values.
                                    auto parsed = ParseEnum<K>(key);
                                    if (!parsed)
                                        Fail(inner, key,
                                             "\"" + key + "\" is not a " + std::string(EnumNames<K>::typeName));
                                    (out.*member)[*parsed] = ReadValue<V>(value, inner, key);
                                }
                            }});
        return *this;
    }
    template <class M>
    Fields& Custom(std::string_view name, M T::*member,
                   std::function<M(const Json&, const Where&, std::string_view)> read) {
        // For members that ReadValue has no branch for, such as lists of objects and coordinates.
        // The function builds the whole value and the result replaces the member, where the
        // dictionary overload of Add merges.
        _entries.push_back({name, [member, read](const Json& json, T& out, const Where& where, std::string_view field) {
                                out.*member = read(json, where, field);
                            }});
        return *this;
    }

    // Walks the keys of the file, not the table. That is why a missing key is no error and why
    // members are filled in the file's order, so no reader may rely on another field having been
    // read already.
    void Read(const Json& json, T& out, const Where& where, std::string_view className) const {
        for (const auto& [key, value] : json.items()) {
            if (key == "$type") continue;  // checked by the caller
            const Entry* entry = Find(key);
            // Naming the actual class helps when the key belongs to a sibling: "type" is fine in a
            // CandyTile but fails in a HoleTile, which has no such field.
            if (!entry) Fail(where, key, "not a field of " + std::string(className));
            entry->read(value, out, where, entry->name);
        }
    }

    template <class M>
    static M ReadValue(const Json& json, const Where& where, std::string_view field) {
        // The branches are chosen at compile time, so each instantiation contains just the reader
        // for its own M. Enumerations come last as the general case.
        if constexpr (std::is_same_v<M, int>) {
            return ReadInt(json, where, field);
        } else if constexpr (std::is_same_v<M, float>) {
            return ReadFloat(json, where, field);
        } else if constexpr (std::is_same_v<M, bool>) {
            return ReadBool(json, where, field);
        } else if constexpr (std::is_same_v<M, std::string>) {
            return ReadString(json, where, field);
        } else if constexpr (std::is_same_v<M, std::optional<std::string>>) {
            // Null is a value only for optional strings; the other branches report it as the wrong
            // kind.
            if (json.is_null()) return std::nullopt;
            return ReadString(json, where, field);
        } else {
            // Adding a member of an unsupported type stops the build here. Such a member needs a
            // new branch or a Custom reader.
            static_assert(std::is_enum_v<M>, "no reader for this field type");
            return ReadEnumName<M>(json, where, field);
        }
    }

private:
    struct Entry {
        std::string_view name;
        Reader read;
    };
    // A linear search that returns null for an unknown key, which Read turns into a failure. If a
    // name were added twice, the first entry would win.
    const Entry* Find(std::string_view key) const {
        for (const auto& entry : _entries)
            if (entry.name == key) return &entry;
        return nullptr;
    }
    std::vector<Entry> _entries;
};

// One class an element may be: its "$type" name and how to read it.
template <class Base>
struct Kind {
    // Compared whole with "$type", namespaces included, so "HoleTile" alone matches nothing.
    std::string_view fullName;
    std::function<std::unique_ptr<Base>(const Json&, const Where&)> read;
};

template <class T, class Base = T>
Kind<Base> MakeKind(std::string_view fullName, const Fields<T>& fields) {
    // Captures the table by reference, so `fields` must outlive the Kind; a temporary passed here
    // would leave it dangling. The constants below meet this.
    return {fullName, [fullName, &fields](const Json& json, const Where& where) -> std::unique_ptr<Base> {
                // Starts from a default-constructed T, which is where the values of keys missing
                // from the file come from.
                auto value = std::make_unique<T>();
                // If a field fails, the exception frees the half-filled object and the caller gets
                // nothing.
                fields.Read(json, *value, where, fullName);
                return value;
            }};
}

// Null stays null; otherwise the "$type" (or, without one, the declared class
// when it is not abstract) picks the class from the closed list.
template <class Base>
std::unique_ptr<Base> ReadElement(const Json& json, const Where& where, std::span<const Kind<Base>> kinds,
                                  std::string_view declared, bool abstract) {
    // Comes before the object test so that a null list entry is kept as a null pointer; in a
    // level's tiles that stands for a plain cell.
    if (json.is_null()) return nullptr;
    if (!json.is_object()) Fail(where, "", "expected an object or null, got " + KindOf(json));
    auto typeKey = json.find("$type");
    std::string_view name = declared;
    if (typeKey == json.end()) {
        // With an abstract base there is no class to fall back on, so a goal without "$type"
        // fails, while a tile without one becomes a plain LevelTile.
        if (abstract) Fail(where, "$type", "missing; " + std::string(declared) + " is abstract");
    } else {
        if (!typeKey->is_string()) Fail(where, "$type", "expected a class name, got " + KindOf(*typeKey));
        // A view into the JSON's own string, valid because `json` is not changed during the read.
        name = typeKey->template get_ref<const std::string&>();
    }
    for (const auto& kind : kinds)
        if (kind.fullName == name) return kind.read(json, where);
    // Reached when no Kind matched. This also catches a class that exists but belongs elsewhere,
    // such as a goal's name inside `tiles`.
    Fail(where, "$type", "\"" + std::string(name) + "\" is not a class of " + std::string(declared));
}

template <class Base>
std::vector<std::unique_ptr<Base>> ReadElements(const Json& json, const Where& where, std::string_view field,
                                                std::span<const Kind<Base>> kinds, std::string_view declared,
                                                bool abstract) {
    if (!json.is_array()) Fail(where, field, "expected an array, got " + KindOf(json));
    std::vector<std::unique_ptr<Base>> out;
    // One slot per entry, since nulls are stored as well. Skipping them would shift later entries,
    // and a tile's position is its index: on a board 8 wide, entry 19 is cell (3, 2).
    out.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i)
        out.push_back(ReadElement(json[i], where.Element(field, i), kinds, declared, abstract));
    return out;
}

// [x, y] pairs; a pair of any other length would index past a cell later.
std::vector<int> ReadCell(const Json& json, const Where& where, std::string_view field, bool allowEmpty) {
    if (!json.is_array()) Fail(where, field, "expected [x, y], got " + KindOf(json));
    // With allowEmpty, [] is accepted and returned as an empty vector; otherwise exactly two
    // numbers are needed. [4] and [1, 2, 3] fail either way.
    if (!(json.size() == 2 || (allowEmpty && json.empty())))
        Fail(where, field, "expected [x, y], got " + std::to_string(json.size()) + " numbers");
    std::vector<int> cell;
    for (const auto& number : json) cell.push_back(ReadInt(number, where, field));
    return cell;
}

std::vector<std::vector<int>> ReadCells(const Json& json, const Where& where, std::string_view field) {
    if (!json.is_array()) Fail(where, field, "expected a list of [x, y], got " + KindOf(json));
    std::vector<std::vector<int>> cells;
    // The index is built into the field name rather than the path, so a bad third pair is reported
    // as field "unmaskedCoords[2]".
    for (std::size_t i = 0; i < json.size(); ++i)
        cells.push_back(ReadCell(json[i], where, std::string(field) + "[" + std::to_string(i) + "]", false));
    return cells;
}

// ---- The classes of a level file -------------------------------------------------------------

template <class T>
Fields<T> LevelTileFields() {
    Fields<T> fields;
    // The casts are needed because &LevelTile::obstacleType is a pointer to a member of LevelTile,
    // and template deduction in Add does not convert it to one of the derived T.
    fields.Add("obstacleType", static_cast<ObstacleType T::*>(&LevelTile::obstacleType))
        .Add("obstacleCount", static_cast<int T::*>(&LevelTile::obstacleCount))
        .Add("itemCount", static_cast<int T::*>(&LevelTile::itemCount));
    return fields;
}

template <class T, class E>
Fields<T> TypedTileFields(E T::*type) {
    // Both T and E are deduced from the member pointer. &CandyTile::type ties "type" to CandyType,
    // so "RedCandy" is valid there, while a SpecialCandyTile refuses it as not a SpecialCandyType.
    auto fields = LevelTileFields<T>();
    fields.Add("type", type);
    return fields;
}

const Fields<LevelTile> plainTileFields = LevelTileFields<LevelTile>();
const Fields<CandyTile> candyTileFields = TypedTileFields(&CandyTile::type);
const Fields<SpecialCandyTile> specialCandyTileFields = TypedTileFields(&SpecialCandyTile::type);
const Fields<SpecialBlockTile> specialBlockTileFields = TypedTileFields(&SpecialBlockTile::type);
const Fields<CollectableTile> collectableTileFields = TypedTileFields(&CollectableTile::type);
// The last four tile classes add no field of their own; which class "$type" names is all that sets
// them apart.
const Fields<HoleTile> holeTileFields = LevelTileFields<HoleTile>();
const Fields<EmptyBlockTile> emptyBlockTileFields = LevelTileFields<EmptyBlockTile>();
const Fields<CookieTile> cookieTileFields = LevelTileFields<CookieTile>();
const Fields<CherryAppleTile> cherryAppleTileFields = LevelTileFields<CherryAppleTile>();

// The closed list for `tiles`. A new tile class needs a field table above and an entry here, or
// files that use it fail to load.
const Kind<LevelTile> tileKinds[] = {
    MakeKind<LevelTile>("Cobbleton.Game.Common.LevelTile", plainTileFields),
    MakeKind<CandyTile, LevelTile>("Cobbleton.Game.Common.CandyTile", candyTileFields),
    MakeKind<SpecialCandyTile, LevelTile>("Cobbleton.Game.Common.SpecialCandyTile", specialCandyTileFields),
    MakeKind<SpecialBlockTile, LevelTile>("Cobbleton.Game.Common.SpecialBlockTile", specialBlockTileFields),
    MakeKind<CollectableTile, LevelTile>("Cobbleton.Game.Common.CollectableTile", collectableTileFields),
    MakeKind<HoleTile, LevelTile>("Cobbleton.Game.Common.HoleTile", holeTileFields),
    MakeKind<EmptyBlockTile, LevelTile>("Cobbleton.Game.Common.EmptyBlockTile", emptyBlockTileFields),
    MakeKind<CookieTile, LevelTile>("Cobbleton.Game.Common.CookieTile", cookieTileFields),
    MakeKind<CherryAppleTile, LevelTile>("Cobbleton.Game.Common.CherryAppleTile", cherryAppleTileFields),
};

template <class T>
Fields<T> AmountFields() {
    Fields<T> fields;
    // Each goal class declares its own `amount`, as Goal has none, so no cast is needed here.
    fields.Add("amount", &T::amount);
    return fields;
}

// Add returns a reference to the temporary table, which is copied into the constant before the
// temporary dies. The copy works alone, since entries hold member pointers and not the table's
// address.
const Fields<ReachScoreGoal> reachScoreFields = Fields<ReachScoreGoal>().Add("score", &ReachScoreGoal::score);
const Fields<CollectCandyGoal> collectCandyFields =
    Fields<CollectCandyGoal>().Add("candyType", &CollectCandyGoal::candyType).Add("amount", &CollectCandyGoal::amount);
const Fields<CollectObstacleGoal> collectObstacleFields = Fields<CollectObstacleGoal>()
                                                              .Add("obstacleType", &CollectObstacleGoal::obstacleType)
                                                              .Add("amount", &CollectObstacleGoal::amount);
const Fields<CollectSpecialBlockGoal> collectSpecialBlockFields =
    Fields<CollectSpecialBlockGoal>()
        .Add("specialBlockType", &CollectSpecialBlockGoal::specialBlockType)
        .Add("amount", &CollectSpecialBlockGoal::amount);
const Fields<CollectCollectableGoal> collectCollectableFields =
    Fields<CollectCollectableGoal>()
        .Add("collectableType", &CollectCollectableGoal::collectableType)
        .Add("amount", &CollectCollectableGoal::amount);
// Being a field, `completed` can be set by the file, and such a goal then starts out met.
const Fields<DestroyAllChocolateGoal> destroyChocolateFields =
    Fields<DestroyAllChocolateGoal>().Add("completed", &DestroyAllChocolateGoal::completed);
const Fields<CollectCookieGoal> collectCookieFields = AmountFields<CollectCookieGoal>();
const Fields<CollectCherryAppleGoal> collectCherryAppleFields = AmountFields<CollectCherryAppleGoal>();

// Goal itself has no entry because it is abstract, which goes with the `true` that LevelFields
// passes for this list.
const Kind<Goal> goalKinds[] = {
    MakeKind<ReachScoreGoal, Goal>("Cobbleton.Game.Common.ReachScoreGoal", reachScoreFields),
    MakeKind<CollectCandyGoal, Goal>("Cobbleton.Game.Common.CollectCandyGoal", collectCandyFields),
    MakeKind<CollectObstacleGoal, Goal>("Cobbleton.Game.Common.CollectObstacleGoal", collectObstacleFields),
    MakeKind<CollectSpecialBlockGoal, Goal>("Cobbleton.Game.Common.CollectSpecialBlockGoal", collectSpecialBlockFields),
    MakeKind<CollectCollectableGoal, Goal>("Cobbleton.Game.Common.CollectCollectableGoal", collectCollectableFields),
    MakeKind<DestroyAllChocolateGoal, Goal>("Cobbleton.Game.Common.DestroyAllChocolateGoal", destroyChocolateFields),
    MakeKind<CollectCookieGoal, Goal>("Cobbleton.Game.Common.CollectCookieGoal", collectCookieFields),
    MakeKind<CollectCherryAppleGoal, Goal>("Cobbleton.Game.Common.CollectCherryAppleGoal", collectCherryAppleFields),
};

Fields<LevelTutorialStep> TutorialStepFields() {
    Fields<LevelTutorialStep> fields;
    // `unmaskedTools` merges into the false entries made by the step's constructor: {"Bomb": true}
    // leaves the other three tools false.
    fields.Add("type", &LevelTutorialStep::type)
        .Add("dialog", &LevelTutorialStep::dialog)
        .Add("unmaskGoal", &LevelTutorialStep::unmaskGoal)
        .Add("unmaskMoves", &LevelTutorialStep::unmaskMoves)
        .Add("unmaskedTools", &LevelTutorialStep::unmaskedTools)
        .Custom<std::vector<std::vector<int>>>("unmaskedCoords", &LevelTutorialStep::unmaskedCoords, ReadCells)
        .Add("beginningDelayInSeconds", &LevelTutorialStep::beginningDelayInSeconds)
        .Custom<std::vector<int>>("onlyValidMoveStart", &LevelTutorialStep::onlyValidMoveStart,
                                  [](const Json& json, const Where& where, std::string_view field) {
                                      // A lambda supplies the fourth argument, which Custom's
                                      // signature has no room for. Passing true lets a step give
                                      // [] for the move's start, and the same goes for its end
                                      // below.
                                      return ReadCell(json, where, field, true);
                                  })
        .Custom<std::vector<int>>("onlyValidMoveEnd", &LevelTutorialStep::onlyValidMoveEnd,
                                  [](const Json& json, const Where& where, std::string_view field) {
                                      return ReadCell(json, where, field, true);
                                  });
    return fields;
}
const Fields<LevelTutorialStep> tutorialStepFields = TutorialStepFields();
const Kind<LevelTutorialStep> tutorialStepKinds[] = {
    MakeKind<LevelTutorialStep>("Cobbleton.Game.Tutorial.LevelTutorialStep", tutorialStepFields)};

template <class Base>
auto ElementList(std::span<const Kind<Base>> kinds, std::string_view declared, bool abstract) {
    // Fits ReadElements to the signature Custom expects by fixing the list's classes in advance.
    // The span is copied but the Kinds are not, so the array behind it must outlive the table.
    return [kinds, declared, abstract](const Json& json, const Where& where, std::string_view field) {
        return ReadElements<Base>(json, where, field, kinds, declared, abstract);
    };
}

Fields<Level> LevelFields() {
    Fields<Level> fields;
    // Checks the fields one by one only. How width, height and tiles fit together waits for
    // ReadLevel, because "tiles" may come before "width" in the file.
    fields.Add("id", &Level::id)
        .Add("width", &Level::width)
        .Add("height", &Level::height)
        .Custom<std::vector<std::unique_ptr<LevelTile>>>(
            "tiles", &Level::tiles, ElementList<LevelTile>(tileKinds, "Cobbleton.Game.Common.LevelTile", false))
        .Add("limitType", &Level::limitType)
        .Add("limit", &Level::limit)
        .Custom<std::vector<std::unique_ptr<Goal>>>("goals", &Level::goals,
                                                    ElementList<Goal>(goalKinds, "Cobbleton.Game.Common.Goal", true))
        .Add("availableColorWeights", &Level::availableColorWeights)
        .Custom<std::vector<std::unique_ptr<LevelTutorialStep>>>(
            "tutorialSteps", &Level::tutorialSteps,
            ElementList<LevelTutorialStep>(tutorialStepKinds, "Cobbleton.Game.Tutorial.LevelTutorialStep", false))
        .Add("score1", &Level::score1)
        .Add("score2", &Level::score2)
        .Add("score3", &Level::score3)
        .Add("cash", &Level::cash)
        .Add("collectableChance", &Level::collectableChance)
        .Add("availableBoosters", &Level::availableBoosters);
    return fields;
}
const Fields<Level> levelFields = LevelFields();
// A list of one, so the root object takes the same route as nested ones and a wrong "$type" at the
// top is refused too.
const Kind<Level> levelKinds[] = {MakeKind<Level>("Cobbleton.Game.Common.Level", levelFields)};

// ---- The classes of the configuration --------------------------------------------------------

const Fields<TileScore> tileScoreFields = Fields<TileScore>()
                                              .Add("score", static_cast<int TileScore::*>(&ScoreOverride::score))
                                              .Add("type", &TileScore::type);
// `score` is declared in ScoreOverride and needs the same cast as the shared tile fields, while
// `type` belongs to ObstacleScore itself.
const Fields<ObstacleScore> obstacleScoreFields =
    Fields<ObstacleScore>()
        .Add("score", static_cast<int ObstacleScore::*>(&ScoreOverride::score))
        .Add("type", &ObstacleScore::type);
// Both classes have the same two keys, so the keys cannot tell them apart; "$type" has to, and the
// list is read as abstract to require it.
const Kind<ScoreOverride> scoreKinds[] = {
    MakeKind<TileScore, ScoreOverride>("Cobbleton.Game.Common.TileScore", tileScoreFields),
    MakeKind<ObstacleScore, ScoreOverride>("Cobbleton.Game.Common.ObstacleScore", obstacleScoreFields),
};

const Fields<ResolutionOverride> resolutionFields =
    Fields<ResolutionOverride>()
        .Add("name", &ResolutionOverride::name)
        .Add("width", &ResolutionOverride::width)
        .Add("height", &ResolutionOverride::height)
        .Add("zoomLevel", &ResolutionOverride::zoomLevel)
        .Add("canvasScalingMatch", &ResolutionOverride::canvasScalingMatch);
const Kind<ResolutionOverride> resolutionKinds[] = {
    MakeKind<ResolutionOverride>("Cobbleton.Game.Common.ResolutionOverride", resolutionFields)};

const Fields<IapItem> iapFields = Fields<IapItem>()
                                      .Add("storeId", &IapItem::storeId)
                                      .Add("numCoins", &IapItem::numCoins)
                                      .Add("discount", &IapItem::discount)
                                      .Add("mostPopular", &IapItem::mostPopular)
                                      .Add("bestValue", &IapItem::bestValue)
                                      .Add("coinIcon", &IapItem::coinIcon);
const Kind<IapItem> iapKinds[] = {MakeKind<IapItem>("Cobbleton.Game.Common.IapItem", iapFields)};

const Fields<DailyBonusItem> dailyBonusFields =
    Fields<DailyBonusItem>().Add("type", &DailyBonusItem::type).Add("amount", &DailyBonusItem::amount);
const Kind<DailyBonusItem> dailyBonusKinds[] = {
    MakeKind<DailyBonusItem>("Cobbleton.Game.Common.DailyBonusItem", dailyBonusFields)};
// Shaped like the daily bonus table but kept for a separate class: a DailyBonusItem named inside
// `spinWheelItems` is refused.
const Fields<SpinWheelItem> spinWheelFields =
    Fields<SpinWheelItem>().Add("type", &SpinWheelItem::type).Add("amount", &SpinWheelItem::amount);
const Kind<SpinWheelItem> spinWheelKinds[] = {
    MakeKind<SpinWheelItem>("Cobbleton.Game.Common.SpinWheelItem", spinWheelFields)};

Fields<GameConfiguration> ConfigurationFields() {
    using C = GameConfiguration;
    Fields<C> fields;
    // Of the lists below, only `scoreOverrides` demands "$type" on its entries; in the others an
    // entry without one takes the declared class.
    fields.Add("maxLives", &C::maxLives)
        .Add("timeToNextLife", &C::timeToNextLife)
        .Add("livesRefillCost", &C::livesRefillCost)
        .Add("initialCoins", &C::initialCoins)
        .Add("numExtraMoves", &C::numExtraMoves)
        .Add("extraMovesCost", &C::extraMovesCost)
        .Add("numExtraTime", &C::numExtraTime)
        .Add("extraTimeCost", &C::extraTimeCost)
        .Add("defaultTileScore", &C::defaultTileScore)
        .Custom<std::vector<std::unique_ptr<ScoreOverride>>>(
            "scoreOverrides", &C::scoreOverrides,
            ElementList<ScoreOverride>(scoreKinds, "Cobbleton.Game.Common.ScoreOverride", true))
        .Add("ingameBoosterAmount", &C::ingameBoosterAmount)
        .Add("ingameBoosterCost", &C::ingameBoosterCost)
        .Add("defaultZoomLevel", &C::defaultZoomLevel)
        .Add("defaultCanvasScalingMatch", &C::defaultCanvasScalingMatch)
        .Custom<std::vector<std::unique_ptr<ResolutionOverride>>>(
            "resolutionOverrides", &C::resolutionOverrides,
            ElementList<ResolutionOverride>(resolutionKinds, "Cobbleton.Game.Common.ResolutionOverride", false))
        .Add("adsGameIdIos", &C::adsGameIdIos)
        .Add("adsGameIdAndroid", &C::adsGameIdAndroid)
        .Add("adsTestMode", &C::adsTestMode)
        .Add("rewardedAdCoins", &C::rewardedAdCoins)
        .Custom<std::vector<std::unique_ptr<IapItem>>>(
            "iapItems", &C::iapItems, ElementList<IapItem>(iapKinds, "Cobbleton.Game.Common.IapItem", false))
        .Custom<std::vector<std::unique_ptr<DailyBonusItem>>>(
            "dailyBonus", &C::dailyBonus,
            ElementList<DailyBonusItem>(dailyBonusKinds, "Cobbleton.Game.Common.DailyBonusItem", false))
        .Add("spinWheelCost", &C::spinWheelCost)
        .Add("spinWheelCostIncrement", &C::spinWheelCostIncrement)
        .Custom<std::vector<std::unique_ptr<SpinWheelItem>>>(
            "spinWheelItems", &C::spinWheelItems,
            ElementList<SpinWheelItem>(spinWheelKinds, "Cobbleton.Game.Common.SpinWheelItem", false));
    return fields;
}
const Fields<GameConfiguration> configurationFields = ConfigurationFields();
const Kind<GameConfiguration> configurationKinds[] = {
    MakeKind<GameConfiguration>("Cobbleton.Game.Common.GameConfiguration", configurationFields)};

// ---- Text to JSON ---------------------------------------------------------------------------

Json ParseText(std::string_view text, const Where& where) {
    // The checks run from cheapest to dearest: the length is already known, the depth test needs
    // only the raw text, and the parser builds a tree last.
    if (text.size() > PuzzleJsonReader::MaxTextBytes)
        Fail(where, "",
             "is " + std::to_string(text.size()) + " bytes, more than the " +
                 std::to_string(PuzzleJsonReader::MaxTextBytes) + " a puzzle file may have");
    // Refused before the parser sees it: a hostile file builds nothing.
    if (engine::JsonTooDeepAt(text, PuzzleJsonReader::MaxDepth))
        Fail(where, "", "nests deeper than " + std::to_string(PuzzleJsonReader::MaxDepth) + " levels");
    std::string error;
    auto json = engine::ParseJson(text, &error);
    if (!json) Fail(where, "", "not valid JSON: " + error);
    // A root of null has to stop here. ReadElement would turn it into a null pointer, which
    // ReadLevel dereferences straight away.
    if (!json->is_object()) Fail(where, "", "expected a JSON object, got " + KindOf(*json));
    // The move is spelled out because *json is not itself a local variable, so a plain return
    // would copy the whole tree.
    return std::move(*json);
}

}  // namespace

std::unique_ptr<Level> PuzzleJsonReader::ReadLevel(std::string_view text, const std::string& file) const {
    // The empty path marks the root, so messages about top-level fields go straight from the file
    // name to the field.
    const Where root{&file, ""};
    const Json json = ParseText(text, root);
    // Not null, since ParseText lets only an object through. Base is given explicitly because it
    // cannot be deduced from an array passed as a span.
    auto level = ReadElement<Level>(json, root, levelKinds, "Cobbleton.Game.Common.Level", false);
    // Signs are checked before multiplying: a width and height of -3 would give 9 and match a list
    // of nine tiles.
    if (level->width < 0) Fail(root, "width", "must not be negative, got " + std::to_string(level->width));
    if (level->height < 0) Fail(root, "height", "must not be negative, got " + std::to_string(level->height));
    // Widened before the product, as two valid ints can overflow one: 65536 x 65536 is 4294967296.
    const auto cells = static_cast<long long>(level->width) * level->height;
    // Null entries count as well, so an 8 x 9 board needs exactly 72. Code that indexes by x + y *
    // width can then rely on each cell having an entry.
    if (static_cast<long long>(level->tiles.size()) != cells)
        Fail(root, "tiles",
             std::to_string(level->tiles.size()) + " entries, but width x height is " + std::to_string(cells));
    return level;
}

std::unique_ptr<GameConfiguration> PuzzleJsonReader::ReadConfiguration(std::string_view text,
                                                                       const std::string& file) const {
    const Where root{&file, ""};
    const Json json = ParseText(text, root);
    // Nothing is compared across fields here, unlike in ReadLevel. The result is not null, again
    // because the root is known to be an object.
    return ReadElement<GameConfiguration>(json, root, configurationKinds, "Cobbleton.Game.Common.GameConfiguration",
                                          false);
}

}  // namespace Cobbleton::Core
