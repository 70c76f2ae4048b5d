#include "data/Options.h"

#include <QCoreApplication>

namespace dayloom {

namespace {

// The table is in file order and each field has one place to be kept in.
constexpr bool wellFormed()
{
    for (size_t i = 0; i < kOptionTable.size(); ++i) {
        const OptionSpec& spec = kOptionTable[i];
        if (spec.field != OptionField(i) || (spec.number == nullptr) == (spec.text == nullptr))
            return false;
        if ((spec.kind == OptionKind::Text) != (spec.text != nullptr) || spec.min > spec.max || spec.fresh < spec.min
            || spec.fresh > spec.max)
            return false;
        for (size_t j = 0; j < i; ++j) {
            if (spec.number != nullptr && kOptionTable[j].number == spec.number)
                return false;
        }
    }
    for (size_t i = 0; i < kPositionTable.size(); ++i) {
        if (kPositionTable[i].field != PositionField(i))
            return false;
    }
    return true;
}
static_assert(wellFormed(), "the options table: one row per field, in file order");

} // namespace

Options Options::fresh()
{
    Options options;
    for (const OptionSpec& spec : kOptionTable)
        setOptionValue(options, spec.field, spec.fresh);
    return options;
}

QString optionText(const Options& options, OptionField field)
{
    const OptionSpec& spec = optionSpec(field);
    return spec.text ? options.*spec.text : QString::number(options.*spec.number);
}

void setOptionText(Options& options, OptionField field, const QString& text)
{
    const OptionSpec& spec = optionSpec(field);
    if (spec.text)
        options.*spec.text = text;
    else
        options.*spec.number = text.toInt();
}

void setOptionValue(Options& options, OptionField field, qint32 value)
{
    const OptionSpec& spec = optionSpec(field);
    if (spec.text)
        options.*spec.text = QString::number(value);
    else
        options.*spec.number = value;
}

void keepInRange(Options& options, OptionField field)
{
    const OptionSpec& spec = optionSpec(field);
    if (spec.number)
        options.*spec.number = qBound(spec.min, options.*spec.number, spec.max);
}

QString optionTitle(OptionField field)
{
    return QCoreApplication::translate("dayloom::Options", optionSpec(field).title);
}

QString positionTitle(PositionField field)
{
    return QCoreApplication::translate("dayloom::Options", kPositionTable[size_t(field)].title);
}

} // namespace dayloom
