/*
 * Both files are single lines of blank-separated values driven by the tables of Options.h. The
 * readers walk a table in file order and pull one number from ValueReader per row. The writers
 * build the line from the same table and replace any line break with a blank. They encode the line
 * with encodeText, then save it atomically or through a Change.
 */
#include "data/OptionsFile.h"

#include "data/Change.h"
#include "data/DataFiles.h"
#include "io/AtomicFile.h"
#include "io/TextCodec.h"
#include "io/ValueReader.h"

namespace dayloom {

void readOptions(const QString& path, OptionField last, Options& into, const std::function<void(OptionField)>& read)
{
    ValueReader reader = ValueReader::open(path);
    for (const OptionRow& option : kOptionTable) {
        // The table is in enum order, as Options.cpp checks, so comparing fields stops after
        // `last`. With last = Interval, seven values are asked for and the eighth never is.
        if (option.field > last)
            break;
        setOptionValue(into, option.field, reader.next());
        if (read)
            read(option.field);
    }
}

Options readOptions(const QString& path, OptionField last)
{
    Options options;
    readOptions(path, last, options);
    return options;
}

void readPosition(const QString& path, const std::function<void(PositionField, qint32)>& take)
{
    ValueReader reader = ValueReader::open(path);
    for (const PositionSpec& option : kPositionTable)
        take(option.field, reader.next());
}

QByteArray optionsBytes(const Options& options)
{
    QString line;
    for (const OptionRow& option : kOptionTable) {
        // This compares addresses, which puts a blank before every row except the first.
        if (&option != kOptionTable.data())
            line += u' ';
        // The file is one line; a break typed or pasted into a text must not end it.
        line += option.text ? breaksAsBlanks(options.*option.text) : QString::number(options.*option.number);
    }
    return encodeText(line);
}

void writeOptions(const QString& path, const Options& options)
{
    saveFileAtomically(path, optionsBytes(options));
}

void writeOptions(Change& change, const Options& options)
{
    change.save(files::kOptions, optionsBytes(options));
}

void writePosition(Change& change, qint32 left, qint32 top)
{
    // The integers take the same text path as the dialog's edits, so both writers produce the same
    // bytes for the same numbers.
    change.save(files::kPosition, positionBytes(QString::number(left), QString::number(top)));
}

QByteArray positionBytes(QStringView x, QStringView y)
{
    QString line;
    line.reserve(x.size() + 1 + y.size());
    line += breaksAsBlanks(x.toString());
    line += u' ';
    line += breaksAsBlanks(y.toString());
    return encodeText(line);
}

void writePosition(const QString& path, QStringView x, QStringView y)
{
    saveFileAtomically(path, positionBytes(x, y));
}

void writePosition(const QString& path, qint32 left, qint32 top)
{
    writePosition(path, QString::number(left), QString::number(top));
}

} // namespace dayloom
