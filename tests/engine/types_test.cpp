// The type registry and the scalar field codecs.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/json/Json.h"
#include "engine/types/TypeRegistry.h"

namespace {

struct Animal {
    virtual ~Animal() = default;
    int legs = 4;
    std::string name;
};
struct Dog : Animal {
    bool barks = true;
};
// Two names that differ only in case, so a lookup has to choose between them.
struct Cased {
    int value = 0;
    int Value = 0;
};
// Registered before its base, in the same block.
struct LateBase {
    virtual ~LateBase() = default;
    int early = 0;
};
struct LateDerived : LateBase {
    int late = 0;
};
// The registered base is not the first base, so it sits at an offset.
struct Padding {
    virtual ~Padding() = default;
    char pad[24] = {};
};
struct Mixed : Padding, Animal {
    int own = 3;
};

// The order matters in two ways. Fields are listed and searched in the order they are added, and
// LateDerived comes before LateBase to show that a base may be registered later. Mixed names just
// Animal as its base, so Padding's bytes take no part in its JSON.
ENGINE_REGISTER_TYPES {
    engine::RegisterRecord<Animal>("Test.Zoo.Animal").Field("legs", &Animal::legs).Field("name", &Animal::name);
    engine::RegisterRecord<Dog, Animal>("Test.Zoo.Dog").Field("barks", &Dog::barks);
    engine::RegisterRecord<Cased>("Test.Cased").Field("value", &Cased::value).Field("Value", &Cased::Value);
    engine::RegisterRecord<LateDerived, LateBase>("Test.LateDerived").Field("late", &LateDerived::late);
    engine::RegisterRecord<LateBase>("Test.LateBase").Field("early", &LateBase::early);
    engine::RegisterRecord<Mixed, Animal>("Test.Mixed").Field("own", &Mixed::own);
}

std::vector<std::string> Names(const std::vector<const engine::FieldInfo*>& fields) {
    std::vector<std::string> names;
    for (const auto* field : fields) names.push_back(field->name);
    return names;
}

TEST(TypeRegistry, FindsTypesByNameAndCppType) {
    const engine::TypeInfo* dog = engine::TypeRegistry::Find("Test.Zoo.Dog");
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(engine::TypeRegistry::Of<Dog>(), dog);
    EXPECT_EQ(dog->shortName, "Dog");
    EXPECT_EQ(engine::TypeRegistry::Find("Test.Zoo.Cat"), nullptr);
}

// The second entry has the same full name but no fields, and the existing entry comes back with
// its field intact. The count is 1 because inherited fields aren't stored in the derived entry.
TEST(TypeRegistry, AddingTwiceReturnsTheExistingEntry) {
    const engine::TypeInfo* before = engine::TypeRegistry::Of<Dog>();
    engine::TypeInfo again;
    again.fullName = "Test.Zoo.Dog";
    engine::TypeInfo& returned = engine::TypeRegistry::Add(std::move(again));
    EXPECT_EQ(&returned, before);
    EXPECT_EQ(returned.fields.size(), 1u);
}

TEST(TypeRegistry, ShortNameIsTheLastDottedPart) {
    const std::pair<const char*, const char*> cases[] = {
        {"Halvorn.Util.LifeCycleManager", "LifeCycleManager"}, {"Player", "Player"}, {"A.B", "B"}, {"", ""}};
    for (const auto& [full, expected] : cases) EXPECT_EQ(engine::detail::ShortNameOf(full), expected) << full;
}

TEST(TypeRegistry, AllFieldsListsBaseFieldsFirst) {
    EXPECT_EQ(Names(engine::TypeRegistry::Of<Dog>()->AllFields()), (std::vector<std::string>{"legs", "name", "barks"}));
}

// An exact match wins over an earlier field that differs in case: Value is found although value is
// declared first. When no spelling matches exactly, the first in order is taken, so VALUE gives
// value.
TEST(TypeRegistry, FindFieldPrefersExactThenIgnoresCase) {
    const engine::TypeInfo* cased = engine::TypeRegistry::Of<Cased>();
    EXPECT_EQ(cased->FindField("Value")->name, "Value");
    EXPECT_EQ(cased->FindField("value")->name, "value");
    EXPECT_EQ(cased->FindField("VALUE")->name, "value");  // first in declaration order
    EXPECT_EQ(engine::TypeRegistry::Of<Dog>()->FindField("LEGS")->name, "legs");
    EXPECT_EQ(cased->FindField("missing"), nullptr);
}

TEST(TypeRegistry, IsAFollowsTheBaseChain) {
    const auto* animal = engine::TypeRegistry::Of<Animal>();
    const auto* dog = engine::TypeRegistry::Of<Dog>();
    EXPECT_TRUE(dog->IsA(*animal));
    EXPECT_TRUE(dog->IsA(*dog));
    EXPECT_FALSE(animal->IsA(*dog));
    EXPECT_FALSE(dog->IsA(*engine::TypeRegistry::Of<Cased>()));
}

TEST(TypeRegistry, TypeRegisteredBeforeItsBaseFindsItLater) {
    // The base had no entry when LateDerived was registered, so the link has to be made
    // afterwards; without it early would be missing from the list.
    const auto* derived = engine::TypeRegistry::Of<LateDerived>();
    ASSERT_NE(derived->base, nullptr);
    EXPECT_EQ(derived->base, engine::TypeRegistry::Of<LateBase>());
    EXPECT_EQ(Names(derived->AllFields()), (std::vector<std::string>{"early", "late"}));
}

TEST(TypeRegistry, BaseFieldsOfABaseAtAnOffsetReachTheRightSubobject) {
    // Animal comes after Padding inside Mixed, so its field offsets must be applied to the Animal
    // part. Applied to the start of Mixed, a write to legs would land in Padding and leave
    // mixed.legs at 4.
    Mixed mixed;
    engine::FromJson(engine::Json{{"legs", 3}, {"name", "Tripod"}, {"own", 9}}, mixed);
    EXPECT_EQ(mixed.legs, 3);
    EXPECT_EQ(mixed.name, "Tripod");
    EXPECT_EQ(mixed.own, 9);
    for (char c : mixed.pad) EXPECT_EQ(c, 0);
    EXPECT_EQ(engine::ToJson(mixed), (engine::Json{{"legs", 3}, {"name", "Tripod"}, {"own", 9}}));
}

// --- Scalars -----------------------------------------------------------------

template <class T>
std::string ReadError(const engine::Json& json) {
    // Gives the message of a failed read, or an empty string when the value was read. Read is
    // called directly with a field name, because messages begin with that name and extend it on
    // the way down, as in f[1] or f.x. Other exception types aren't caught and fail the test.
    T value{};
    engine::FieldContext context;
    context.field = "f";
    try {
        engine::FieldCodec<T>::Read(json, value, context);
    } catch (const engine::ContentError& error) {
        return error.what();
    }
    return "";
}

// A number with a zero fraction counts as an integer, so 3.0 reads as 3, but 3.5 is refused rather
// than cut off. Booleans, strings and null aren't converted, and null is an error at this level.
TEST(FieldCodecs, IntegersRejectNonIntegersAndOutOfRange) {
    struct Case {
        const char* json;
        const char* error;  // "" when it reads
        long long value;
    };
    const Case int8Cases[] = {
        {"127", "", 127},
        {"-128", "", -128},
        {"3.0", "", 3},
        {"128", "field f: value 128 is out of range for int8", 0},
        {"-129", "field f: value -129 is out of range for int8", 0},
        {"3.5", "field f: expected integer, got 3.5", 0},
        {"\"7\"", "field f: expected integer, got string", 0},
        {"true", "field f: expected integer, got boolean", 0},
        {"null", "field f: expected integer, got null", 0},
    };
    for (const auto& c : int8Cases) {
        const auto json = engine::Json::parse(c.json);
        EXPECT_EQ(ReadError<std::int8_t>(json), c.error) << c.json;
        if (!*c.error) {
            std::int8_t value = 0;
            engine::FromJson(json, value);
            EXPECT_EQ(value, c.value) << c.json;
        }
    }
    EXPECT_EQ(ReadError<std::uint8_t>(engine::Json(-1)), "field f: value -1 is out of range for uint8");
    // One more than the largest uint32, so cutting it to 32 bits would give 0 without a complaint.
    EXPECT_EQ(ReadError<std::uint32_t>(engine::Json(4294967296LL)),
              "field f: value 4294967296 is out of range for uint32");
    // Held as an unsigned JSON number; converted to a signed one before the check, it would wrap
    // to -1 and pass as in range.
    EXPECT_EQ(ReadError<std::int64_t>(engine::Json(std::numeric_limits<std::uint64_t>::max())),
              "field f: value 18446744073709551615 is out of range for int64");
    std::uint64_t big = 0;
    engine::FromJson(engine::Json(std::numeric_limits<std::uint64_t>::max()), big);
    EXPECT_EQ(big, std::numeric_limits<std::uint64_t>::max());
}

TEST(FieldCodecs, WrongJsonTypesNameWhatWasExpected) {
    EXPECT_EQ(ReadError<bool>(engine::Json(1)), "field f: expected boolean, got number");
    EXPECT_EQ(ReadError<std::string>(engine::Json(1)), "field f: expected string, got number");
    EXPECT_EQ(ReadError<double>(engine::Json("1")), "field f: expected number, got string");
    EXPECT_EQ(ReadError<std::vector<int>>(engine::Json("x")), "field f: expected array, got string");
    EXPECT_EQ(ReadError<Animal>(engine::Json::array()), "field f: expected object, got array");
    EXPECT_EQ(ReadError<std::vector<int>>(engine::Json{1, "two"}), "field f[1]: expected integer, got string");
}

TEST(FieldCodecs, DoublesRoundTripThroughText) {
    // Equality must be exact, so the text needs enough digits for each value, down to 5e-324, the
    // smallest positive double.
    const double values[] = {0.1, 1.0 / 3.0, 1e-300, 123456789.123456789, -2.5e17, 5e-324};
    for (double value : values) {
        const std::string text = engine::DumpCompact(engine::ToJson(value));
        double read = 0;
        engine::FromJson(*engine::ParseJson(text, nullptr), read);
        EXPECT_EQ(read, value) << text;
    }
}

TEST(FieldCodecs, FloatsAreWrittenInTheirShortestForm) {
    // Widened to double, 0.1f would print as 0.10000000149011612, so the text has to be chosen for
    // the float itself.
    EXPECT_EQ(engine::DumpCompact(engine::ToJson(0.1f)), "0.1");
    EXPECT_EQ(engine::DumpCompact(engine::ToJson(engine::Vector2{1.5f, 0.3f})), R"({"x":1.5,"y":0.3})");
    float read = 0;
    engine::FromJson(engine::Json::parse("0.3"), read);
    EXPECT_EQ(read, 0.3f);
    // Above the float range of about 3.4e38, so it is refused instead of becoming infinity.
    EXPECT_NE(ReadError<float>(engine::Json(1e39)), "");
}

enum class Mood : std::int16_t { Calm = 0, Angry = 7 };

TEST(FieldCodecs, EnumsAreTheirNumbers) {
    EXPECT_EQ(engine::ToJson(Mood::Angry), engine::Json(7));
    Mood mood = Mood::Calm;
    engine::FromJson(engine::Json(7), mood);
    EXPECT_EQ(mood, Mood::Angry);
    // The limit comes from the enum's underlying type: 40000 doesn't fit in int16, whose largest
    // value is 32767.
    EXPECT_EQ(ReadError<Mood>(engine::Json(40000)).find("out of range") != std::string::npos, true);
}

TEST(FieldCodecs, NullIsAbsent) {
    // Null resets the destination to its empty state instead of leaving the old value. An optional
    // keeps null and an empty string apart: the first clears it, the second sets it.
    std::string text = "kept";
    engine::FromJson(engine::Json(nullptr), text);
    EXPECT_EQ(text, "");
    std::optional<std::string> note = "kept";
    engine::FromJson(engine::Json(nullptr), note);
    EXPECT_FALSE(note.has_value());
    engine::FromJson(engine::Json(""), note);
    EXPECT_EQ(note, std::optional<std::string>(""));
    EXPECT_EQ(engine::ToJson(std::optional<int>()), engine::Json(nullptr));
    std::vector<int> list{1, 2};
    engine::FromJson(engine::Json(nullptr), list);
    EXPECT_TRUE(list.empty());
}

TEST(FieldCodecs, MathTypesKeepMissingComponents) {
    engine::Color color{0.1f, 0.2f, 0.3f, 0.4f};
    // R matches the red component because case is ignored, and the green and blue ones keep 0.2
    // and 0.3 because they aren't given.
    engine::FromJson(engine::Json{{"R", 1}, {"a", 0.5}}, color);
    EXPECT_EQ(color, (engine::Color{1, 0.2f, 0.3f, 0.5f}));
    engine::Vector3 v;
    engine::FromJson(engine::Json{{"x", 1}, {"y", 2}, {"z", 3}}, v);
    EXPECT_EQ(v, (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(ReadError<engine::Vector3>(engine::Json{{"x", "1"}}), "field f.x: expected number, got string");
}

TEST(FieldCodecs, AssetAndTemplateReferences) {
    // A reference is an object with one key naming its kind, so a plain string is refused even
    // though it could be read as a key. Null gives an empty reference.
    engine::AssetRef asset;
    engine::FromJson(engine::Json{{"asset", "Currency Params"}}, asset);
    EXPECT_EQ(asset.key, "Currency Params");
    EXPECT_EQ(engine::ToJson(asset), (engine::Json{{"asset", "Currency Params"}}));
    engine::TemplateRef ref;
    engine::FromJson(engine::Json{{"template", "templates/Popup"}}, ref);
    EXPECT_EQ(ref.path, "templates/Popup");
    engine::FromJson(engine::Json(nullptr), ref);
    EXPECT_TRUE(ref.Empty());
    EXPECT_EQ(ReadError<engine::AssetRef>(engine::Json("key")),
              "field f: expected asset reference {\"asset\": key}, got string");
}

}  // namespace
