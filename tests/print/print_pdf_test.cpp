// Documents printed to PDF and read back: sheets and logical pages, headers, wrapping, struck-out
// hidden lines, black and white, scaling to a number of characters, and the refusals.
#include "tests/print/print_fixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <filesystem>

namespace znl::testing {
namespace {

/// The logical page numbers of the headers on sheet `sheet`, in reading order.
std::vector<int> headersOn(const std::string& pdf, int sheet) {
    // The pattern is case-sensitive and wants a space and digits, so a file name such as "pages.c"
    // in the same header is not taken for a page number.
    std::vector<int> pages;
    static const QRegularExpression header(QStringLiteral("Page (\\d+)"));
    for (auto it = header.globalMatch(pdfText(pdf, sheet)); it.hasNext();)
        pages.push_back(it.next().captured(1).toInt());
    return pages;
}

/// Whether some pixel in the band of rows [top, bottom) and columns [left, right) is darker than
/// `level` (0–255).
bool darkIn(const QImage& image, int left, int right, int top, int bottom, int level = 160) {
    // The band is cut to the image first, so callers may pass positions outside it; a band left
    // empty counts as not dark.
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
        for (int x = std::max(0, left); x < std::min(right, image.width()); ++x)
            if (qGray(image.pixel(x, y)) < level)
                return true;
    return false;
}

/// The text rows of the first sheet; a line's number comes first on its first row.
QStringList textRows(const std::string& pdf) {
    // Empty rows are dropped, so neighbouring entries are neighbouring rows of text, whatever
    // space lies between them.
    return pdfText(pdf, 1).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Gives the first word that equals `text` exactly, or null. The pointer leads into the caller's
// vector and is valid only while that vector lives unchanged.
const PdfWord* findWord(const std::vector<PdfWord>& words, const QString& text) {
    for (const PdfWord& word : words)
        if (word.text == text)
            return &word;
    return nullptr;
}

TEST_F(PrintTest, SheetsHoldOneTwoOrFourLogicalPagesEachWithItsHeaderAndEveryLineInOrder) {
    struct Case {
        bool one, two;
        int perSheet;
    };
    // Four pages per sheet is the case where neither of the other two settings is on, so exactly
    // one of the three is set in each pass.
    for (const Case& c : {Case{true, false, 1}, Case{false, true, 2}, Case{false, false, 4}}) {
        ASSERT_TRUE(profile.setOneUp(c.one) && profile.setTwoUp(c.two) && profile.setFourUp(!c.one && !c.two));
        const std::string pdf = print("pages.c", numberedLines(250));
        ASSERT_FALSE(pdf.empty()) << ::testing::PrintToString(ui.shownTexts());
        const int sheets = pdfPageCount(pdf);
        int logical = 0;
        for (int sheet = 1; sheet <= sheets; ++sheet) {
            std::vector<int> headers = headersOn(pdf, sheet);
            // Only the last sheet may be partly filled; the ones before it must hold the full
            // number.
            if (sheet < sheets) {
                EXPECT_EQ(static_cast<int>(headers.size()), c.perSheet) << c.perSheet << " up, sheet " << sheet;
            }
            // The text of pages side by side comes column by column.
            std::sort(headers.begin(), headers.end());
            // The count runs on across sheets, so with four per sheet the second must start at 5.
            // A missing, repeated or misplaced page breaks the sequence.
            for (int page : headers)
                EXPECT_EQ(page, ++logical);
        }
        EXPECT_GT(logical, 1) << c.perSheet;
        // Rounds up: 7 logical pages at four per sheet need (7 + 3) / 4 = 2 sheets.
        EXPECT_EQ(sheets, (logical + c.perSheet - 1) / c.perSheet) << c.perSheet;
        // Each page carries the document's name; every line is printed once.
        const QString text = pdfText(pdf);
        // Here the text of the whole document is searched, and the name must turn up as often as
        // there are pages.
        EXPECT_EQ(text.count(QStringLiteral("pages.c")), logical);
        static const QRegularExpression line(QStringLiteral("line (\\d+)"));
        std::vector<int> printed;
        for (auto it = line.globalMatch(text); it.hasNext();)
            printed.push_back(it.next().captured(1).toInt());
        // Columns can be read out of order here too. Once sorted, the numbers must equal 1 to 250
        // exactly, which catches lost lines as well as lines printed twice.
        std::sort(printed.begin(), printed.end());
        std::vector<int> all(250);
        std::iota(all.begin(), all.end(), 1);
        EXPECT_EQ(printed, all) << c.perSheet;
    }
}

TEST_F(PrintTest, ALongLineWrapsOntoContinuationRowsWithItsNumberOnlyOnTheFirst) {
    std::string longLine;
    // The 48 pieces "w1000" to "w1047" are joined without a space, so the wrap has to fall inside
    // one unbroken word. As the pieces differ, a lost or swapped part shows up.
    for (int i = 0; i < 48; ++i) // 240 characters, within the line store's limit
        longLine += "w" + std::to_string(1000 + i);
    const std::string pdf = print("wrap.c", "short\n" + longLine + "\nafter\n");
    ASSERT_FALSE(pdf.empty());
    const QStringList rows = textRows(pdf);
    // The row starts with the line number and a space, which is why two characters are cut off
    // below before the pieces are joined.
    const qsizetype first = rows.indexOf(QRegularExpression(QStringLiteral("^2 w1000.*")));
    const qsizetype next = rows.indexOf(QStringLiteral("3 after"));
    ASSERT_GE(first, 0) << qPrintable(rows.join(QLatin1Char('|')));
    // A missing "3 after" row gives next = -1, so the difference is negative and fails here as
    // well.
    EXPECT_GE(next - first, 2); // continuation rows between the line and the next one
    QString joined = rows[first].mid(2);
    for (qsizetype row = first + 1; row < next; ++row)
        joined += rows[row];
    // The joined rows must give the line back exactly: wrapping neither drops nor repeats a
    // character and adds no mark of its own.
    EXPECT_EQ(joined, QString::fromStdString(longLine));
    const std::vector<PdfWord> words = pdfWords(pdf, 1);
    EXPECT_NE(findWord(words, QStringLiteral("2")), nullptr);
    EXPECT_NE(findWord(words, QStringLiteral("3")), nullptr);
    EXPECT_EQ(findWord(words, QStringLiteral("4")), nullptr); // a continuation row has no number
}

// Goes through all four combinations of the two settings: the strike-out must depend on its own
// setting alone, and black and white may change only how it looks.
TEST_F(PrintTest, HiddenLinesAreStruckOutOnlyWhenAskedInBlackOrWithTheHatch) {
    const std::string text = "int a;\n#if 0\nexcluded here\n#endif\nint b;\n";
    struct Case {
        bool strike, blackAndWhite;
    };
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        ASSERT_TRUE(profile.setStrikeoutHiddenLines(c.strike) && profile.setBlackAndWhitePrinting(c.blackAndWhite));
        const std::string pdf = print("hidden.c", text);
        ASSERT_FALSE(pdf.empty());
        const std::vector<PdfWord> words = pdfWords(pdf, 1);
        const PdfWord* excluded = findWord(words, QStringLiteral("excluded"));
        const PdfWord* shown = findWord(words, QStringLiteral("b;"));
        ASSERT_TRUE(excluded && shown);
        const QImage image = pdfImage(pdf, 1, 144);
        // Word boxes are in points, 72 to the inch, and the image has 144 pixels to the inch, so
        // one point is two pixels: 36.4 points become pixel 73.
        const auto px = [](double points) { return static_cast<int>(std::lround(points * 2)); };
        // Right of the text, where only a strike-out can put ink.
        const int left = px(excluded->xMax + 60), right = px(excluded->xMax + 200);
        // The strip begins 60 points past "excluded", which leaves room for the word "here" after
        // it. The level of 250 lets even a pale hatch count as ink.
        EXPECT_EQ(darkIn(image, left, right, px(excluded->yMin), px(excluded->yMax), 250), c.strike)
            << c.strike << c.blackAndWhite;
        // The same columns beside a line that is not hidden must stay blank in all four cases, or
        // the ink above would prove nothing.
        EXPECT_FALSE(darkIn(image, left, right, px(shown->yMin), px(shown->yMax), 250));
    }
}

TEST_F(PrintTest, BlackAndWhiteLeavesNoColouredPixelAndColourKeepsTheStyleColours) {
    ASSERT_TRUE(profile.setStrikeoutHiddenLines(true));
    // The text has a comment, keywords and a hidden line, and strike-out is on, so each of these
    // could bring colour onto the page.
    const std::string text = "/* note */\nint f(void)\n{\n#if 0\n  gone();\n#endif\n\treturn 1;\n}\n";
    for (bool blackAndWhite : {true, false}) {
        ASSERT_TRUE(profile.setBlackAndWhitePrinting(blackAndWhite));
        const std::string pdf = print("colours.c", text);
        ASSERT_FALSE(pdf.empty());
        const QImage image = pdfImage(pdf, 1, 72);
        int coloured = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // A grey pixel has three equal channels, while dark blue (0, 0, 128) differs by
                // 128 and is counted. Differences up to 16 pass as grey.
                coloured += std::max({std::abs(c.red() - c.green()), std::abs(c.green() - c.blue()),
                                      std::abs(c.red() - c.blue())}) > 16;
            }
        if (blackAndWhite)
            EXPECT_EQ(coloured, 0);
        else
            EXPECT_GT(coloured, 20);
    }
}

TEST_F(PrintTest, TheWidthRuleScalesTheTextSoTheChosenNumberOfCharactersFits) {
    // With the default width off, the characters per row follow the longest line but stay between
    // 80 and 132.
    ASSERT_TRUE(profile.setDefaultWidth(false) && profile.setMinWidth(80) && profile.setMaxWidth(132));
    std::string hundred;
    for (int i = 0; i < 10; ++i)
        hundred += "abcdefghi" + std::to_string(i);
    // Longest line 100: B = 101, the whole line fits on one row although the font is large.
    ASSERT_TRUE(profile.saveFont(LogicalFont{-400, 0, 400, false, "DejaVu Sans Mono"}));
    // The font is twice the size the fixture sets, so the line fits on one row only if the text is
    // scaled down.
    std::string pdf = print("fit.c", hundred + "\n");
    ASSERT_FALSE(pdf.empty());
    EXPECT_TRUE(textRows(pdf).contains(QString::fromStdString("1 " + hundred)));
    // Longest line 150: B = 132, so the line wraps after exactly 132 characters.
    std::string longer = hundred;
    // The capitals make the break easy to see: they start at position 100, so the cut at 132 falls
    // after 32 of them and the second row begins with "G".
    for (int i = 0; i < 50; ++i)
        longer += static_cast<char>('A' + i % 26);
    pdf = print("fit.c", longer + "\n");
    ASSERT_FALSE(pdf.empty());
    const QStringList rows = textRows(pdf);
    const auto first = std::find_if(rows.begin(), rows.end(), [](const QString& row) {
        return row.startsWith(QStringLiteral("1 abcdefghi0"));
    });
    ASSERT_NE(first, rows.end()) << qPrintable(rows.join(QLatin1Char('|')));
    EXPECT_EQ(*first, QString::fromStdString("1 " + longer.substr(0, 132)));
    // The remaining 150 - 132 = 18 characters, "G" to "X", stand alone on the next row without a
    // line number.
    EXPECT_EQ(*(first + 1), QString::fromStdString(longer.substr(132)));
}

// Prints the same file complete and collapsed. Collapsing leaves only "first" and "last", but
// "last" keeps its real number 13, so the number column still needs two digits.
TEST_F(PrintTest, NumbersOfCollapsedLinesHaveTheRoomOfTheRealLineCount) {
    std::string text = "first\n#if 0\n";
    for (int i = 0; i < 9; ++i)
        text += "x\n";
    text += "#endif\nlast\n"; // line 13
    double textLeft[2] = {};
    for (bool complete : {true, false}) {
        ASSERT_TRUE(profile.setShowComplete(complete));
        const std::string pdf = print("collapsed.c", text);
        ASSERT_FALSE(pdf.empty());
        const std::vector<PdfWord> words = pdfWords(pdf, 1);
        const PdfWord* last = findWord(words, QStringLiteral("last"));
        ASSERT_NE(last, nullptr);
        // The flag is the index: 1 holds the position from the complete print, 0 the one from the
        // collapsed print.
        textLeft[complete] = last->xMin;
        EXPECT_NE(findWord(words, QStringLiteral("13")), nullptr);
    }
    // Two collapsed lines still number up to 13: the text starts where it does with all 13 lines.
    EXPECT_NEAR(textLeft[0], textLeft[1], 0.5);
}

// Three refused prints leave four messages, because the empty file gives two. The list is checked
// in order, so an extra or missing box shifts the rest and fails.
TEST_F(PrintTest, RefusalsAreToldAndWriteNothing) {
    // This is the very path that print("none.c", ...) writes to, so finding "old" in it afterwards
    // shows that the refusal left an existing file alone.
    const std::string existing = dir.write("none.c.pdf", "old");
    EXPECT_TRUE(print("none.c", "").empty());
    ASSERT_TRUE(profile.saveFont(LogicalFont{-30000, 0, 400, false, "DejaVu Sans Mono"}));
    EXPECT_TRUE(print("huge.c", "int x;\n").empty());
    // The normal font has to come back first, or the next print would stop at the font error and
    // never reach the question.
    ASSERT_TRUE(profile.saveFont(LogicalFont{-200, 0, 400, false, "DejaVu Sans Mono"}));
    ASSERT_TRUE(profile.setConfirm(true));
    // The answer is set before printing because the question comes up, and is answered, inside the
    // print call.
    ui.answerNo();
    EXPECT_TRUE(print("confirm.c", std::string(120, 'q') + "\n").empty());
    const std::vector<std::string> texts = ui.shownTexts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "Note: File is empty.");
    EXPECT_EQ(texts[1], "Note: Nothing to print.");
    EXPECT_EQ(texts[2], "ERROR: Font too large to fit on page!");
    // rfind with position 0 can match only at the very start, so this is a test for the prefix.
    // The number after it is left open because it depends on the layout.
    EXPECT_EQ(texts[3].rfind("Question: Layout: PORTRAIT 1 Up\nNumber of chars. per line: ", 0), 0u) << texts[3];
    EXPECT_NE(texts[3].find("  (required: 120)\nNumber of lines per page: "), std::string::npos);
    EXPECT_NE(texts[3].find("\nLine wrapping is necessary.\nContinue to print?"), std::string::npos);
    EXPECT_EQ(TempDir::read(existing), "old");
    for (const char* name : {"huge.c.pdf", "confirm.c.pdf"})
        EXPECT_FALSE(std::filesystem::exists(dir.file(name))) << name;
}

// The source is printable and only the directory of the output is missing, so the failure comes
// from writing. It must show in the return value and in exactly one message.
TEST_F(PrintTest, AnOutputFileThatCannotBeWrittenIsAFailureNotASuccess) {
    const std::string source = dir.write("ok.c", "int x;\n");
    EXPECT_FALSE(printFileToPdf(source, dir.file("no/such/dir/out.pdf"), profile));
    EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"ERROR: Printing failure."});
}

} // namespace
} // namespace znl::testing
