#include "data/Options.h"
#include "data/OptionsFile.h"

#include "common/TestFiles.h"
#include "io/Errors.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

namespace dayloom {

// The options as the line would hold them, for the failure messages.
void PrintTo(const Options& options, std::ostream* os)
{
    QStringList texts;
    for (const OptionRow& option : kOptionTable)
        texts << QStringLiteral("%1=%2").arg(QLatin1String(option.name), optionText(options, option.field));
    *os << texts.join(u' ').toStdString();
}

} // namespace dayloom

using namespace dayloom;

namespace {

Options options(std::array<qint32, kColourCount> colours, const QString& interval, qint32 week, qint32 opacity,
                qint32 weekend, qint32 autostart)
{
    Options o;
    for (size_t i = 0; i < colours.size(); ++i)
        o.*optionRow(kColourFields[i]).number = colours[i];
    o.interval = interval;
    o.weekParity = week;
    o.opacity = opacity;
    o.weekend = weekend;
    o.autostart = autostart;
    return o;
}

} // namespace

// Lines as the programs wrote them before, and as students left them: each
// reads to the same typed values, value by value up to the first one that
// fails, and those values are written back as the bytes shown.
TEST(Options, LinesReadToTypedValuesAndWriteBackTheSameBytes)
{
    struct Case {
        const char* what;
        QByteArray line;
        OptionField last;
        Options read;
        int taken; // values handed over before the read ended
        bool fails;
        QByteArray written;
    };
    constexpr qint32 kText = -2147483640; // the system's window text colour
    const Case cases[] = {
        {"as the settings write it",
         "-2147483640 -2147483640 -2147483640 -2147483640 -2147483640 -2147483640 100 0 200 0 0",
         OptionField::Autostart, options({kText, kText, kText, kText, kText, kText}, "100", 0, 200, 0, 0), 11, false,
         "-2147483640 -2147483640 -2147483640 -2147483640 -2147483640 -2147483640 100 0 200 0 0"},
        {"a fresh install's", "4219135 4219135 16777215 5953279 16777215 16777215 60 0 230 0 1", OptionField::Autostart,
         Options::fresh(), 11, false, "4219135 4219135 16777215 5953279 16777215 16777215 60 0 230 0 1"},
        // The readers keep what they read; only the settings bring it into range.
        {"values out of range", "255 16711680 -2147483640 65280 0 -2147483633 250 5 300 -3 7", OptionField::Autostart,
         options({255, 16711680, kText, 65280, 0, -2147483633}, "250", 5, 300, -3, 7), 11, false,
         "255 16711680 -2147483640 65280 0 -2147483633 250 5 300 -3 7"},
        {"only the colours", "1 2 3 4 5 6", OptionField::Autostart, options({1, 2, 3, 4, 5, 6}, "0", 0, 0, 0, 0), 11,
         false, "1 2 3 4 5 6 0 0 0 0 0"},
        {"an empty interval: every later value one field early", "1 2 3 4 5 6  1 255 -1 0", OptionField::Autostart,
         options({1, 2, 3, 4, 5, 6}, "1", 255, -1, 0, 0), 11, false, "1 2 3 4 5 6 1 255 -1 0 0"},
        {"an interval of two numbers: twelve values", "1 2 3 4 5 6 1 5 0 200 0 0", OptionField::Autostart,
         options({1, 2, 3, 4, 5, 6}, "1", 5, 0, 200, 0), 11, false, "1 2 3 4 5 6 1 5 0 200 0"},
        {"a mark, lines, tabs, signs and hexadecimal", "\xef\xbb\xbf$FF\t+2\r\n007 0x10  5 6\n100 1 200 0 1",
         OptionField::Autostart, options({255, 2, 7, 16, 5, 6}, "100", 1, 200, 0, 1), 11, false,
         "255 2 7 16 5 6 100 1 200 0 1"},
        {"as far as the widget reads", "1 2 3 4 5 6 60 1 200 1 0", OptionField::Weekend,
         options({1, 2, 3, 4, 5, 6}, "60", 1, 200, 1, 0), 10, false, "1 2 3 4 5 6 60 1 200 1 0"},
        {"as far as the week", "1 2 3 4 5 6 60 1 200 1 0", OptionField::WeekParity,
         options({1, 2, 3, 4, 5, 6}, "60", 1, 0, 0, 0), 8, false, "1 2 3 4 5 6 60 1 0 0 0"},
        // A later value that fails leaves the earlier ones read.
        {"a bad colour", "1 2 x 4 5 6 60 1 200 0 1", OptionField::Autostart,
         options({1, 2, 0, 0, 0, 0}, "", 0, 0, 0, 0), 2, true, "1 2 0 0 0 0  0 0 0 0"},
        {"a bad interval", "1 2 3 4 5 6 2.5 1 200 0 1", OptionField::Autostart,
         options({1, 2, 3, 4, 5, 6}, "", 0, 0, 0, 0), 6, true, "1 2 3 4 5 6  0 0 0 0"},
        {"one above the largest opacity", "1 2 3 4 5 6 60 1 2147483648 0 1", OptionField::Autostart,
         options({1, 2, 3, 4, 5, 6}, "60", 1, 0, 0, 0), 8, true, "1 2 3 4 5 6 60 1 0 0 0"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("opt.dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dayloom::testing::writeBytes(path, c.line);
        Options read;
        int taken = 0;
        bool failed = false;
        try {
            readOptions(path, c.last, read, [&taken](OptionField field) { EXPECT_EQ(int(field), taken++); });
        } catch (const InOutError& e) {
            EXPECT_EQ(e.code(), 106);
            failed = true;
        }
        EXPECT_EQ(failed, c.fails);
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(optionsBytes(read), c.written);
        if (!c.fails) {
            EXPECT_EQ(readOptions(path, c.last), c.read);
        }
    }
}

// The file a fresh install carries is the table's fresh values, written.
TEST(Options, ShippedFileHoldsTheFreshValues)
{
    const QString shipped = QStringLiteral(DAYLOOM_DEFAULT_OPTIONS);
    EXPECT_EQ(dayloom::testing::contentOf(shipped), optionsBytes(Options::fresh()));
    EXPECT_EQ(readOptions(shipped, OptionField::Autostart), Options::fresh());
}

// What the settings show and save: each field as text, and read values
// brought into the range the settings keep.
TEST(Options, TextsAndRanges)
{
    Options o = options({255, 2, 3, 4, 5, -2147483640}, " 1 5 ", 5, 300, -3, 7);
    QStringList texts;
    for (const OptionRow& option : kOptionTable)
        texts << optionText(o, option.field);
    EXPECT_EQ(texts, QStringList({"255", "2", "3", "4", "5", "-2147483640", " 1 5 ", "5", "300", "-3", "7"}));

    Options back;
    for (const OptionRow& option : kOptionTable)
        setOptionText(back, option.field, texts[int(option.field)]);
    EXPECT_EQ(back, o);
    // A number field takes 0 from a text that holds no number; the interval keeps it.
    setOptionText(back, OptionField::Opacity, QStringLiteral("abc"));
    setOptionText(back, OptionField::Interval, QStringLiteral("abc"));
    EXPECT_EQ(back.opacity, 0);
    EXPECT_EQ(back.interval, QStringLiteral("abc"));

    for (const OptionRow& option : kOptionTable)
        keepInRange(o, option.field);
    EXPECT_EQ(o, options({255, 2, 3, 4, 5, -2147483640}, " 1 5 ", 1, 255, -1, 1));
    Options low = options({}, "", -5, -1, 2, -2);
    for (const OptionRow& option : kOptionTable)
        keepInRange(low, option.field);
    EXPECT_EQ(low, options({}, "", -1, 0, 1, -1));
}
