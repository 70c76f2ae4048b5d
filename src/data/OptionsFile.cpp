#include "data/OptionsFile.h"

#include "data/Change.h"
#include "data/DataFiles.h"
#include "io/AtomicFile.h"
#include "io/TextCodec.h"
#include "io/ValueReader.h"

namespace dayloom {

void readOptions(const QString& path, OptionField last, const std::function<void(OptionField, qint32)>& take)
{
    ValueReader reader = ValueReader::open(path);
    for (int field = 0; field <= int(last); ++field)
        take(OptionField(field), reader.next());
}

void readPosition(const QString& path, const std::function<void(PositionField, qint32)>& take)
{
    ValueReader reader = ValueReader::open(path);
    take(PositionField::Left, reader.next());
    take(PositionField::Top, reader.next());
}

QByteArray optionsBytes(const OptionsText& options)
{
    QString line;
    for (qint32 colour : options.colours) {
        line += QString::number(colour);
        line += u' ';
    }
    // The file is one line; a break typed or pasted into the interval must not
    // end it.
    line += breaksAsBlanks(options.interval);
    for (qint32 value : {options.weekParity, options.opacity, options.weekend, options.autostart}) {
        line += u' ';
        line += QString::number(value);
    }
    return encodeText(line);
}

void writeOptions(const QString& path, const OptionsText& options)
{
    saveFileAtomically(path, optionsBytes(options));
}

void writeOptions(Change& change, const OptionsText& options)
{
    change.save(files::kOptions, optionsBytes(options));
}

void writePosition(Change& change, qint32 left, qint32 top)
{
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
