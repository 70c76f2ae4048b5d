/*
 * One conversation per process: instance() returns an installed replacement, which it owns, or
 * else a static base one that shows boxes and hands reports to ReportBox.
 */
#include "ui/Conversation.h"

#include "ui/ReportBox.h"

#include <QMessageBox>

#include <memory>

namespace dayloom {
namespace {

std::unique_ptr<Conversation>& installed()
{
    static std::unique_ptr<Conversation> conversation;
    return conversation;
}

} // namespace

Conversation::~Conversation() = default;

Conversation& Conversation::instance()
{
    static Conversation boxes;
    const auto& conversation = installed();
    return conversation ? *conversation : boxes;
}

void Conversation::setInstance(Conversation* conversation)
{
    // Deletes any conversation installed earlier.
    installed().reset(conversation);
}

int Conversation::exec(QMessageBox& box)
{
    return box.exec();
}

void Conversation::report(const QString& text, bool error)
{
    ReportBox::add(text, error);
}

} // namespace dayloom
