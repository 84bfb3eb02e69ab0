// Records through the field tables: key matching, defaults, nested failures,
// ordered containers, polymorphic lists, and the text forms.
#include <gtest/gtest.h>

#include "engine/core/OrderedMap.h"
#include "engine/core/OrderedSet.h"
#include "engine/json/Json.h"

namespace {

// The default count of 1 is what an item keeps when its JSON object leaves count out.
struct Item {
    std::string id;
    int count = 1;
};
// The text fields and the weight start with values of their own rather than empty or zero, so a
// test can tell a kept default from a value that a read has cleared or replaced.
struct Bag {
    std::string owner = "nobody";
    std::optional<std::string> note = "default note";
    std::vector<Item> items;
    engine::OrderedMap<std::string, int> costs;
    engine::OrderedSet<std::string> tags;
    double weight = 2.5;
};
// The virtual destructor lets a unique_ptr to Shape delete a Circle or Square correctly. It also
// makes the type polymorphic, which the dynamic_cast and typeid checks below depend on.
struct Shape {
    virtual ~Shape() = default;
    std::string label;
};
struct Circle : Shape {
    float radius = 1;
};
struct Square : Shape {
    int side = 2;
};
struct Drawing {
    std::vector<std::unique_ptr<Shape>> shapes;
};

// The order of the Field calls is the order in which keys are written, so moving one changes the
// dumped text. The registered names are also what "$type" carries. Circle and Square name Shape as
// their base, which is how label is written and read with them.
ENGINE_REGISTER_TYPES {
    engine::RegisterRecord<Item>("Test.Json.Item").Field("id", &Item::id).Field("count", &Item::count);
    engine::RegisterRecord<Bag>("Test.Json.Bag")
        .Field("owner", &Bag::owner)
        .Field("note", &Bag::note)
        .Field("items", &Bag::items)
        .Field("costs", &Bag::costs)
        .Field("tags", &Bag::tags)
        .Field("weight", &Bag::weight);
    engine::RegisterRecord<Shape>("Test.Json.Shape").Field("label", &Shape::label);
    engine::RegisterRecord<Circle, Shape>("Test.Json.Circle").Field("radius", &Circle::radius);
    engine::RegisterRecord<Square, Shape>("Test.Json.Square").Field("side", &Square::side);
    engine::RegisterRecord<Drawing>("Test.Json.Drawing").Field("shapes", &Drawing::shapes);
}

// The result is dereferenced without a check, so the text must be valid JSON. Text that is meant
// to fail goes to ParseJson directly, as the JsonText tests do.
engine::Json Parse(std::string_view text) { return *engine::ParseJson(text, nullptr); }

TEST(JsonRecords, KeysMatchExactlyFirstThenIgnoringCase) {
    Bag bag;
    // OWNER comes first in the text and would match owner by case-insensitive comparison, yet the
    // exact key wins. Weight has no exact rival, so it still reaches the weight field.
    engine::FromJson(Parse(R"({"OWNER": "loud", "owner": "exact", "Weight": 4})"), bag);
    EXPECT_EQ(bag.owner, "exact");
    EXPECT_EQ(bag.weight, 4);
}

TEST(JsonRecords, UnknownKeysAreIgnoredAndMissingKeysKeepDefaults) {
    Bag bag;
    // The element gives only an id, so the defaults rule is tested at two levels: in the bag
    // itself and in an item built during the read.
    engine::FromJson(Parse(R"({"colour": "red", "items": [{"id": "a"}]})"), bag);
    EXPECT_EQ(bag.owner, "nobody");
    EXPECT_EQ(bag.note, std::optional<std::string>("default note"));
    ASSERT_EQ(bag.items.size(), 1u);
    EXPECT_EQ(bag.items[0].count, 1);
}

TEST(JsonRecords, NullReadsAsAbsentText) {
    Bag bag;
    // Null is not the same as a missing key: it empties a plain string and clears an optional, so
    // neither default survives.
    engine::FromJson(Parse(R"({"owner": null, "note": null})"), bag);
    EXPECT_EQ(bag.owner, "");
    EXPECT_FALSE(bag.note.has_value());
    EXPECT_EQ(engine::ToJson(bag)["note"], engine::Json(nullptr));
}

TEST(JsonRecords, WriteKeepsDeclarationAndInsertionOrderAndReadsBack) {
    Bag bag;
    // Ids, cost keys and tags are all added out of alphabetical order, so a container or writer
    // that sorted them would change the text.
    bag.items = {{"b", 2}, {"a", 3}};
    bag.costs["star"] = 3;
    bag.costs["cash"] = 100;
    bag.tags.insert("z");
    bag.tags.insert("a");
    const std::string text = engine::DumpCompact(engine::ToJson(bag));
    // The two raw literals are joined by the compiler into one string, split just after a comma,
    // so no line break ends up in the expected text.
    EXPECT_EQ(text, R"({"owner":"nobody","note":"default note","items":[{"id":"b","count":2},{"id":"a","count":3}],)"
                    R"("costs":{"star":3,"cash":100},"tags":["z","a"],"weight":2.5})");
    Bag read;
    read.items = {{"stale", 9}};  // a list read replaces, never appends
    engine::FromJson(Parse(text), read);
    // Dumping the value again compares the fields and their order in one step, without an equality
    // operator on Bag.
    EXPECT_EQ(engine::DumpCompact(engine::ToJson(read)), text);
}

TEST(JsonRecords, NestedFailureNamesThePathAndTryLeavesTheValueAlone) {
    Bag bag;
    bag.owner = "before";
    // The owner is readable and comes before items in the field table, so the failure arises after
    // a good value was already met. The bad count sits in the second item, hence index 1 in the
    // path.
    const auto json = Parse(R"({"owner": "after", "items": [{"id": "a"}, {"id": "b", "count": "x"}]})");
    try {
        engine::FromJson(json, bag);
        // Without this line the test would pass silently if FromJson did not throw.
        ADD_FAILURE() << "expected a ContentError";
    } catch (const engine::ContentError& error) {
        EXPECT_STREQ(error.what(), "field items[1].count: expected integer, got string");
    }
    Bag untouched;
    untouched.owner = "before";
    std::string error;
    // The same JSON that throws above returns false here, with the same message in the string. The
    // owner stays "before" although "after" was valid, so a failed read leaves no half-filled
    // value.
    EXPECT_FALSE(engine::TryFromJson(json, untouched, &error));
    EXPECT_EQ(untouched.owner, "before");
    EXPECT_EQ(error, "field items[1].count: expected integer, got string");

    engine::FieldContext context;
    // The file name from the context is put in front of the path. A map entry is named by its
    // quoted key in brackets, where a list element has its index.
    context.file = "saves/bag.json";
    EXPECT_FALSE(engine::TryFromJson(Parse(R"({"costs": {"star": true}})"), untouched, &error, &context));
    EXPECT_EQ(error, "saves/bag.json: field costs[\"star\"]: expected integer, got boolean");
}

TEST(JsonRecords, PolymorphicListsRestoreSubclassesFromTheTypeTag) {
    Drawing drawing;
    drawing.shapes.push_back(std::make_unique<Circle>());
    auto square = std::make_unique<Square>();
    square->label = "box";
    square->side = 7;
    drawing.shapes.push_back(std::move(square));
    // A null pointer counts as an element: it must come back as null in third place, not be
    // dropped.
    drawing.shapes.push_back(nullptr);
    const engine::Json json = engine::ToJson(drawing);
    // The expected object holds the tag, the label inherited from Shape and the side of Square
    // itself.
    EXPECT_EQ(json["shapes"][1], Parse(R"({"$type": "Test.Json.Square", "label": "box", "side": 7})"));

    Drawing read;
    engine::FromJson(json, read);
    ASSERT_EQ(read.shapes.size(), 3u);
    EXPECT_NE(dynamic_cast<Circle*>(read.shapes[0].get()), nullptr);
    // This pointer belongs to the list in read, so it is used only before the next read replaces
    // the three shapes with two.
    auto* box = dynamic_cast<Square*>(read.shapes[1].get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->label, "box");
    EXPECT_EQ(box->side, 7);
    EXPECT_EQ(read.shapes[2], nullptr);
    // An assembly-qualified tag names the same type; no tag is the base itself.
    engine::FromJson(Parse(R"({"shapes": [{"$type": "Test.Json.Circle, Game", "radius": 3}, {"label": "plain"}]})"),
                     read);
    EXPECT_EQ(dynamic_cast<Circle*>(read.shapes[0].get())->radius, 3);
    // On a dereferenced polymorphic object typeid gives the dynamic type, so this proves an exact
    // Shape, which a dynamic_cast to Shape could not.
    EXPECT_EQ(typeid(*read.shapes[1]), typeid(Shape));
}

TEST(JsonRecords, PolymorphicTagsMustNameAKnownSubclass) {
    // The cases fail at three successive points: the name is not registered, the name is
    // registered but not derived from Shape, and the type is right but a field is not. The last
    // shows that 1.5 is refused for an integer, not rounded.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"shapes": [{"$type": "Test.Json.Triangle"}]})", "field shapes[0]: unknown type 'Test.Json.Triangle'"},
        {R"({"shapes": [{"$type": "Test.Json.Item"}]})",
         "field shapes[0]: type Test.Json.Item is not a Test.Json.Shape"},
        {R"({"shapes": [{"$type": "Test.Json.Square", "side": 1.5}]})",
         "field shapes[0].side: expected integer, got 1.5"},
    };
    for (const auto& [text, expected] : cases) {
        Drawing drawing;
        std::string error;
        EXPECT_FALSE(engine::TryFromJson(Parse(text), drawing, &error));
        EXPECT_EQ(error, expected);
    }
}

TEST(JsonText, CompactIndentedAndParse) {
    // Key b stands before a, so both dumps also show that parsing keeps the order of the text.
    const engine::Json json = Parse(R"({"b": 1, "a": [true, null]})");
    EXPECT_EQ(engine::DumpCompact(json), R"({"b":1,"a":[true,null]})");
    EXPECT_EQ(engine::DumpIndented(json), "{\n    \"b\": 1,\n    \"a\": [\n        true,\n        null\n    ]\n}");
    std::string error;
    EXPECT_FALSE(engine::ParseJson("{\"a\": ", &error).has_value());
    EXPECT_NE(error.find("parse error"), std::string::npos);
}

TEST(JsonText, QuotedTextIsWhatTheDumpsWrite) {
    // The explicit length 4 keeps the leading NUL, where conversion from a plain C string would
    // stop. Literals such as "a\x80" "b" are split because a hex escape swallows every hex digit
    // that follows, and b is one.
    const std::string texts[] = {
        "",
        "plain words",
        "\" \\ / \b \f \n \r \t",
        std::string("\0\x01\x1f\x7f", 4),
        "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2 \xf4\x8f\xbf\xbf",
        // Broken UTF-8: a lone continuation, a cut sequence, an overlong form,
        // a surrogate, past U+10FFFF, a cut sequence at the very end.
        "a\x80" "b",
        "\xe2\x82" "c",
        "\xc0\xaf",
        "\xed\xa0\x80",
        "\xf4\x90\x80\x80",
        "end \xf0\x9f",
    };
    for (const std::string& text : texts) {
        // The prefix shows that AppendQuoted adds to the string it is given and does not overwrite
        // it.
        std::string quoted = "prefix ";
        engine::AppendQuoted(quoted, text);
        EXPECT_EQ(quoted, "prefix " + engine::DumpCompact(engine::Json(text)))
            << engine::DumpCompact(engine::Json(text));
    }
}

}  // namespace

namespace {

// Wraps inner in depth pairs of brackets: Nested(2) gives [[0]].
std::string Nested(int depth, const std::string& inner = "0") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonText, BadNumbersAndDeepNestingAreParseErrorsNotCrashes) {
    const std::string tooDeep = "nesting deeper than " + std::to_string(engine::kMaxJsonDepth) + " levels";
    // With one bracket more than the limit, the first one too deep has the zero-based offset
    // kMaxJsonDepth, which is the byte expected in the message. In the run of braces, the second
    // is already a syntax error where a key is due, yet the depth message must be the one
    // reported.
    const std::pair<std::string, std::string> refused[] = {
        {"[2e308]", "number overflow"},
        {R"({"layer": 1e1000})", "number overflow"},
        {"-1e1000", "number overflow"},
        {Nested(engine::kMaxJsonDepth + 1), tooDeep + " at byte " + std::to_string(engine::kMaxJsonDepth)},
        {Nested(10'000), tooDeep},
        {std::string(10'000, '{'), tooDeep},
    };
    for (const auto& [text, reason] : refused) {
        std::string error;
        EXPECT_FALSE(engine::ParseJson(text, &error).has_value()) << text.substr(0, 40);
        // Only a part of the message is compared, and the text is cut to 40 characters so that a
        // failure does not print thousands of brackets.
        EXPECT_NE(error.find(reason), std::string::npos) << text.substr(0, 40) << " -> " << error;
    }
    // The limit itself is taken, and brackets inside strings are text, not nesting.
    EXPECT_TRUE(engine::ParseJson(Nested(engine::kMaxJsonDepth)).has_value());
    // The escaped quote in the middle must not end the string, otherwise the thousand braces after
    // it would count as nesting.
    EXPECT_TRUE(engine::ParseJson(Nested(1, "\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"")));
    // The largest finite double is accepted, and so is 1e-400, which is too small for a double:
    // underflow passes where overflow is refused.
    EXPECT_TRUE(engine::ParseJson("[1.7976931348623157e308, -0, 1e-400]").has_value());
}

}  // namespace
