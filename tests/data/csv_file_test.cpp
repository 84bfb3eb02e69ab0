#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/catalogue/BehaviorInfo.h"
#include "data/catalogue/ColorInfo.h"
#include "data/csv/CsvFile.h"
#include "engine/device/NumberCulture.h"
#include "engine/io/Files.h"
#include "engine/types/TypeRegistry.h"
#include "halvorn_test/LogCapture.h"

namespace {

using Value = CsvFile::Value;
using Strings = std::vector<std::string>;

// The message of what `call` throws, and that of the error nested in it.
struct Thrown {
    std::string message;
    // Empty when the caught error carries no nested one, which is how the table of defects below
    // tells a layout error from a parse error.
    std::string inner;
};
// Catches std::exception and what derives from it; anything else passes through to the test. A
// call that throws nothing gives a placeholder message, so a comparison with the expected text
// fails and shows why.
Thrown ThrownBy(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& error) {
        Thrown thrown{error.what(), ""};
        try {
            // Does nothing when `error` holds no nested exception, and `inner` then stays empty.
            // Only one level is unwrapped.
            std::rethrow_if_nested(error);
        } catch (const std::exception& inner) {
            thrown.inner = inner.what();
        }
        return thrown;
    }
    return {"(nothing thrown)", ""};
}

// The path only labels the table here, as the text comes from memory. Load errors quote it whole,
// while reflection messages use the short name taken from it.
std::unique_ptr<CsvFile> Read(const std::string& text, const std::string& path = "Tables/Test.csv") {
    auto table = std::make_unique<CsvFile>(path);
    table->Load(std::string_view(text));
    return table;
}

class CsvFileTest : public ::testing::Test {
protected:
    // A test that sets a comma culture would otherwise change how the double columns of later
    // tests are read.
    void TearDown() override { engine::NumberCulture::ResetDevice(); }
};

TEST_F(CsvFileTest, SplitsLinesAtEveryKindOfBreakAndCellsAtCommasOutsideQuotes) {
    // A CR and LF side by side count as one break in either order, so "b\n\rc" gives two lines.
    // Two equal characters are two breaks: "e\n\nf" has an empty line between.
    EXPECT_EQ(CsvFile::ReadAllLines("a\r\nb\n\rc\nd\re\n\nf"), (Strings{"a", "b", "c", "d", "e", "", "f"}));
    // The first CR ends "a" and the following CR LF pair ends an empty line, so three characters
    // make two breaks.
    EXPECT_EQ(CsvFile::ReadAllLines("a\r\r\nb"), (Strings{"a", "", "b"}));
    // A break inside quotes belongs to its cell.
    EXPECT_EQ(CsvFile::ReadAllLines("x,\"two\nlines\"\ny"), (Strings{"x,\"two\nlines\"", "y"}));

    // The row has three cells, since the commas in "Smith, Jo" and "a,b|c" lie inside quotes. The
    // string cells then lose their outer quotes, and each doubled quote becomes a single one.
    const auto table = Read(
        "name,tags,note\nstring,Array<String>,string\n"
        "\"Smith, Jo\",\"a,b|c\",\"say \"\"hi\"\"\"\n");
    ASSERT_EQ(table->rows.size(), 1u);
    const auto& row = table->rows[0];
    EXPECT_EQ(row["name"], Value(std::string("Smith, Jo")));
    // Array cells are split as they stand: the quotes stay.
    EXPECT_EQ(row["tags"], Value(Strings{"\"a,b", "c\""}));
    EXPECT_EQ(row["note"], Value(std::string("say \"hi\"")));
    // The folder and the extension are dropped from the path.
    EXPECT_EQ(table->fileName, "Test");
    EXPECT_EQ(table->path, "Tables/Test.csv");
}

TEST_F(CsvFileTest, ReadsEveryColumnTypeAndTheEmptyValueOfEach) {
    // The first data row holds a value for each column, with spaces and capitals around the bool,
    // a plus sign, an exponent and a long beyond 32 bits. The second is ten commas, which make
    // eleven empty cells.
    const auto table = Read(
        "b,i,I,l,f,F,d,s,S,a,m\n"
        "bool,int,Integer,long,float,Float,double,string,String,Array<String>,Map<String:String>\n"
        " TRUE ,-12,+7,-9000000000,1.5,-2.25e2,3.5,plain,\"q\",x|y,k:v\n"
        ",,,,,,,,,,\n");
    ASSERT_EQ(table->rows.size(), 2u);
    // Each literal has the exact type its column must yield, so a long read as an int32 or a float
    // read as a double would not match. The map column gives no value even though its cell holds
    // "k:v".
    const std::vector<Value> full = {true,
                                     std::int32_t{-12},
                                     std::int32_t{7},
                                     std::int64_t{-9000000000},
                                     1.5f,
                                     -225.0f,
                                     3.5,
                                     std::string("plain"),
                                     std::string("q"),
                                     Strings{"x", "y"},
                                     std::monostate{}};
    const std::vector<Value> empty = {false,         std::int32_t{0}, std::int32_t{0}, std::int64_t{0}, 0.0f, 0.0f, 0.0,
                                      std::string(), std::string(),   Strings{},       std::monostate{}};
    EXPECT_EQ(table->rows[0].entries, full);
    EXPECT_EQ(table->rows[1].entries, empty);
    EXPECT_EQ(table->columnNameAndTypes[9], (std::pair<std::string, std::string>{"a", "Array<String>"}));
    const auto mappings = table->rows[0].GetMappings();
    // Column order is kept: sorted by name, the capital "F" would come first instead of "b".
    EXPECT_EQ(mappings.begin()->first, "b");
    EXPECT_EQ(mappings.at("l"), Value(std::int64_t{-9000000000}));
    EXPECT_THROW(table->rows[0]["nope"], std::out_of_range);
}

TEST_F(CsvFileTest, ReportsEveryDefectOfATable) {
    const struct {
        const char* what;
        std::string text;
        std::string message;
        std::string inner;
    } cases[] = {
        {"one line", "a,b", "CSV Tables/Test.csv missing column-name or column-type rows!", ""},
        {"an empty name", "a,,c\nint,int,int\n", "CSV Tables/Test.csv column-name 1 is empty!", ""},
        {"a short type row", "a,b\nint\n", "CSV Tables/Test.csv column-type row is the wrong length!", ""},
        {"an unknown type", "a,b\nint,Int\n", "CSV Tables/Test.csv column 1 name b type Int unrecognized!", ""},
        {"a long row", "a,b\nint,int\n1,2\n\n3,4,5\n", "CSV Tables/Test.csv row :4 is the wrong length!", ""},
        {"letters in an int", "a,b\nint,string\n1,x\n\nxyz,y\n",
         "CSV Tables/Test.csv row :4 column 0 name a type int value xyz couldn't be parsed!",
         "Input string was not in a correct format."},
        {"an int too large", "a\nint\n2147483648\n",
         "CSV Tables/Test.csv row :2 column 0 name a type int value 2147483648 couldn't be parsed!",
         "Value was either too large or too small for an Int32."},
        {"a quoted number", "a\nfloat\n\"1.5\"\n",
         "row :2 column 0 name a type float value \"1.5\" couldn't be parsed!",
         "Input string was not in a correct format."},
        {"a word for a bool", "a\nbool\nyes\n", "row :2 column 0 name a type bool value yes couldn't be parsed!",
         "String 'yes' was not recognized as a valid Boolean."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Thrown thrown = ThrownBy([&] { Read(c.text); });
        // A search rather than an equality, because some cases list only the end of the message.
        // The nested message is compared whole.
        EXPECT_NE(thrown.message.find(c.message), std::string::npos) << thrown.message;
        EXPECT_EQ(thrown.inner, c.inner);
    }
}

TEST_F(CsvFileTest, AcceptsAQuotedTypeHeaderOnlyTablesAndATrailingBreak) {
    // The quotes around the type are removed before it is looked up, the blank line after the
    // headers makes no row, and the closing CR LF adds none either.
    const auto table = Read("a,b\n\"int\",string\n\n1,x\r\n");
    ASSERT_EQ(table->rows.size(), 1u);
    EXPECT_EQ(table->columnNameAndTypes[0].second, "int");
    EXPECT_EQ(table->rows[0]["a"], Value(std::int32_t{1}));
    // Two header lines are enough for a table, with or without a break after the second.
    EXPECT_TRUE(Read("a,b\nint,string")->rows.empty());
    EXPECT_TRUE(Read("a,b\nint,string\n")->rows.empty());
}

TEST_F(CsvFileTest, DoubleFollowsTheDeviceCultureWhileFloatStaysInvariant) {
    const std::string text = "d,f\ndouble,float\n1.5,1.5\n";
    EXPECT_EQ(Read(text)->rows[0]["d"], Value(1.5));

    engine::NumberCulture comma;
    comma.decimalSeparator = ",";
    comma.groupSeparator = " ";
    engine::NumberCulture::SetDevice(comma);
    // With "," for decimals and " " for groups, the point in 1.5 has no meaning to the double
    // column, so loading fails at column 0 before the float column matters.
    const Thrown thrown = ThrownBy([&] { Read(text); });
    EXPECT_NE(thrown.message.find("row :2 column 0 name d type double value 1.5 couldn't be parsed!"),
              std::string::npos)
        << thrown.message;
    // The comma culture is still set, yet the float column takes the point.
    const auto floats = Read("f,i\nfloat,int\n1.5,-3\n");
    EXPECT_EQ(floats->rows[0]["f"], Value(1.5f));
    EXPECT_EQ(floats->rows[0]["i"], Value(std::int32_t{-3}));
    // Called directly, since in a table the unquoted comma of 2,5 would split it into two cells.
    EXPECT_EQ(CsvFile::ParseEntry("double", "2,5"), Value(2.5));
}

TEST_F(CsvFileTest, EscapeAndUnescapeRoundTrip) {
    // Quotes are added only around text with a comma, a quote or a line break; "abc" stays bare.
    // Quotes inside are doubled, so say "hi" gains two at the outside and two within.
    const struct {
        const char* plain;
        const char* escaped;
    } cases[] = {{"abc", "abc"},
                 {"a,b", "\"a,b\""},
                 {"say \"hi\"", "\"say \"\"hi\"\"\""},
                 {"two\nlines", "\"two\nlines\""},
                 {"", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(CsvFile::Escape(c.plain), c.escaped);
        EXPECT_EQ(CsvFile::Unescape(c.escaped), c.plain);
    }
    // Text without both an opening and a separate closing quote comes back unchanged.
    EXPECT_EQ(CsvFile::Unescape("\""), "\"");
    EXPECT_EQ(CsvFile::Unescape("\"unclosed"), "\"unclosed");
}

TEST_F(CsvFileTest, UnknownTypesAreNotImplemented) {
    // Type names are matched with their case: "int" and "Integer" are known, "Int" is not. Loading
    // a table reports such a type from its header row instead, before a cell is converted.
    EXPECT_EQ(ThrownBy([] { CsvFile::ParseEntry("Int", "3"); }).message,
              "Couldn't convert entry 3 of csv-column-type \"Int\"");
    EXPECT_EQ(ThrownBy([] { CsvFile::UnparseEntry("Int", Value(std::int32_t{3})); }).message,
              "Couldn't un-convert object 3 of csv-column-type \"Int\"");
    // ThrownBy keeps only the text, so the exception's type needs a check of its own.
    EXPECT_THROW(CsvFile::ParseEntry("Int", "3"), CsvNotImplementedError);
}

TEST_F(CsvFileTest, SaveThenLoadGivesTheSameTable) {
    // The values are ones that saving could damage: commas, quotes and both kinds of break inside
    // text, a long beyond 32 bits, and 0.30000000000000004, which needs 17 significant digits to
    // come back as the same double.
    const auto table = Read(
        "text,count,big,ratio,exact,flag,tags\nstring,int,long,float,double,bool,Array<String>\n"
        "\"a, b\",1,-5,0.1,2.5,True,x|y\n"
        "\"he said \"\"no\"\"\",-2,9000000000,-1e+20,0.30000000000000004,false,\n"
        "\"first\nsecond\r\nthird\",0,0,3,-0,true,one\n");
    // The process id keeps test processes running side by side from sharing one file.
    const auto file = std::filesystem::temp_directory_path() / ("halvorn-csv-save-" + std::to_string(::getpid()));
    table->Save(file);
    auto again = std::make_unique<CsvFile>(file.string());
    again->Load(std::string_view(engine::Files::ReadAll(file).value_or("")));
    // Removed before the comparisons, so a failed ASSERT does not leave the file behind.
    std::filesystem::remove(file);
    EXPECT_EQ(again->columnNameAndTypes, table->columnNameAndTypes);
    ASSERT_EQ(again->rows.size(), table->rows.size());
    for (std::size_t i = 0; i < table->rows.size(); ++i) EXPECT_EQ(again->rows[i].entries, table->rows[i].entries) << i;
}

// A record type of the tests' own with one field of each kind the tables fill.
struct CsvProbe {
    std::optional<std::string> identifier;
    // A default other than 0 shows whether an empty cell was written: the second record below must
    // end with 0, not 7.
    int count = 7;
    bool flag = false;
    float ratio = 0.0f;
    // Stays "kept" when no column fills it, and so tells an untouched field from one that was set
    // or cleared.
    std::optional<std::string> extra = std::string("kept");
};

// Columns find their fields by the names given here, and the registered type name appears in the
// messages about values a field can't take.
ENGINE_REGISTER_TYPES {
    engine::RegisterRecord<CsvProbe>("Tests.CsvProbe")
        .Field("identifier", &CsvProbe::identifier)
        .Field("count", &CsvProbe::count)
        .Field("flag", &CsvProbe::flag)
        .Field("ratio", &CsvProbe::ratio)
        .Field("extra", &CsvProbe::extra);
}

TEST_F(CsvFileTest, ReflectsRowsIntoRecordsAndWarnsOnceOfMissingFields) {
    const auto table = Read(
        "identifier,count,flag,ratio,unused\nstring,Integer,bool,Float,string\n"
        "p1,3,true,0.5,x\n,,,,\n");
    const auto records = table->ReflectToFields<CsvProbe>();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->identifier, std::optional<std::string>("p1"));
    EXPECT_EQ(records[0]->count, 3);
    EXPECT_TRUE(records[0]->flag);
    EXPECT_FLOAT_EQ(records[0]->ratio, 0.5f);
    EXPECT_EQ(records[0]->extra, std::optional<std::string>("kept"));
    // An empty text cell is empty text, never absent.
    EXPECT_EQ(records[1]->identifier, std::optional<std::string>(""));
    EXPECT_EQ(records[1]->count, 0);
    auto& log = halvorn_test::LogCapture::Current();
    // One warning for two rows: missing fields are reported per table. The "unused" column, which
    // has no field, adds no warning, as the total below confirms.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "CSV Test populating CsvProbe is missing fields: extra"), 1);
    EXPECT_EQ(log.Messages(engine::LogLevel::Warning).size(), 1u);

    // A Behavior table whose loops column is an integer type.
    const auto behaviours = Read("identifier,loops\nstring,int\nidle,1\n")->ReflectToFields<BehaviorInfo>();
    EXPECT_TRUE(behaviours[0]->Loops());
}

TEST_F(CsvFileTest, AValueTheFieldCannotTakeIsAnArgumentError) {
    const struct {
        const char* what;
        std::string text;
        std::string message;
    } cases[] = {
        {"an int column for a text field", "identifier,count\nint,int\n\n5,1\n",
         "CSV Test column \"identifier\" of csv-column-type \"int\" row :2 value [5] of type int32 isn't assignable to "
         "field \"Tests.CsvProbe.identifier\" of type string?"},
        {"a double column for a float field", "ratio\ndouble\n2.5\n",
         "CSV Test column \"ratio\" of csv-column-type \"double\" row :2 value [2.5] of type double isn't assignable "
         "to "
         "field \"Tests.CsvProbe.ratio\" of type float"},
        {"a string column for a bool field", "flag\nstring\nyes\n",
         "column \"flag\" of csv-column-type \"string\" row :2 value [yes] of type string isn't assignable to field "
         "\"Tests.CsvProbe.flag\" of type boolean"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        halvorn_test::LogCapture::Current().Clear();
        const auto table = Read(c.text);
        const Thrown thrown = ThrownBy([&] { table->ReflectToFields<CsvProbe>(); });
        EXPECT_EQ(thrown.message.find(c.message) != std::string::npos, true) << thrown.message;
        EXPECT_FALSE(thrown.inner.empty());
        // Reflecting again throws again, which lets the exception's type be checked after its
        // text.
        EXPECT_THROW(table->ReflectToFields<CsvProbe>(), CsvArgumentError);
    }
    // A column with no value ("Map<String:String>") clears a text field.
    const auto cleared = Read("extra\nMap<String:String>\nk:v\n")->ReflectToFields<CsvProbe>();
    EXPECT_EQ(cleared[0]->extra, std::nullopt);
}

}  // namespace
