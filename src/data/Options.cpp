/*
 * Each function looks up the field's OptionRow and reaches the value through the row's member
 * pointer, a number or a text, so none of them names a field. A compile-time check ties the table
 * to the enum order that optionRow indexes by.
 */
#include "data/Options.h"

#include <QCoreApplication>

namespace dayloom {

namespace {

// The table is in file order and each field has one place to be kept in.
constexpr bool wellFormed()
{
    for (size_t i = 0; i < kOptionTable.size(); ++i) {
        const OptionRow& option = kOptionTable[i];
        // Row i must describe OptionField(i), because optionRow indexes the table by the enum
        // value. Exactly one of the two member pointers must be set.
        if (option.field != OptionField(i) || (option.number == nullptr) == (option.text == nullptr))
            return false;
        // The fresh value lies within [min, max], so fresh() never needs keepInRange.
        if ((option.kind == OptionKind::Text) != (option.text != nullptr) || option.min > option.max
            || option.fresh < option.min || option.fresh > option.max)
            return false;
        for (size_t j = 0; j < i; ++j) {
            // Two rows pointing at one member would let a later file value overwrite an earlier
            // one.
            if (option.number != nullptr && kOptionTable[j].number == option.number)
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
    // This goes through setOptionValue, so the interval's fresh 60 becomes the text "60".
    for (const OptionRow& option : kOptionTable)
        setOptionValue(options, option.field, option.fresh);
    return options;
}

QString optionText(const Options& options, OptionField field)
{
    const OptionRow& option = optionRow(field);
    return option.text ? options.*option.text : QString::number(options.*option.number);
}

void setOptionText(Options& options, OptionField field, const QString& text)
{
    const OptionRow& option = optionRow(field);
    if (option.text)
        options.*option.text = text;
    else
        options.*option.number = text.toInt();
}

void setOptionValue(Options& options, OptionField field, qint32 value)
{
    const OptionRow& option = optionRow(field);
    if (option.text)
        options.*option.text = QString::number(value);
    else
        options.*option.number = value;
}

void keepInRange(Options& options, OptionField field)
{
    const OptionRow& option = optionRow(field);
    // The interval's text is left as it is. For example, opacity 300 becomes 255 and weekParity -5
    // becomes -1.
    if (option.number)
        options.*option.number = qBound(option.min, options.*option.number, option.max);
}

QString optionTitle(OptionField field)
{
    return QCoreApplication::translate("dayloom::Options", optionRow(field).title);
}

QString positionTitle(PositionField field)
{
    return QCoreApplication::translate("dayloom::Options", kPositionTable[size_t(field)].title);
}

} // namespace dayloom
