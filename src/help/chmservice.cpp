/*
 * Answers requests inside the helper process: the first byte picks the operation, the rest is a
 * UTF-8 argument, and each answer is one status byte with its payload behind it. Read and List
 * work on the file that Open left in m_file, so the viewer has to send Open first.
 */
#include "chmservice.h"

namespace vantelle::help {

namespace {

QByteArray reply(chmwire::Status status, QByteArrayView payload = {})
{
    QByteArray body(1, char(status));
    body += payload;
    return body;
}

} // namespace

ChmService::ChmService(StoreOpener opener)
    : m_opener(std::move(opener))
{
}

QByteArray ChmService::handle(QByteArrayView request)
{
    using chmwire::Status;
    if (request.isEmpty())
        return reply(Status::BadRequest);
    const QString argument = QString::fromUtf8(request.sliced(1));
    switch (chmwire::Op(quint8(request[0]))) {
    case chmwire::Op::Open:
        if (!m_file.open(m_opener(argument), argument))
            return reply(Status::Missing);
        return reply(Status::Ok,
            chmwire::encodeInfo({ m_file.title(), m_file.defaultTopic(), m_file.contentsFile(),
                m_file.languageId() }));
    case chmwire::Op::Read:
        if (const std::optional<QByteArray> bytes = m_file.read(argument))
            return reply(Status::Ok, *bytes);
        return reply(Status::Missing);
    case chmwire::Op::List:
        // Tells a List with no file open (Missing) from an open file with nothing in it (Ok and a
        // count of 0).
        if (!m_file.isOpen())
            return reply(Status::Missing);
        return reply(Status::Ok, chmwire::encodeList(m_file.objectPaths()));
    }
    return reply(Status::BadRequest);
}

} // namespace vantelle::help
