#include "MediaView.h"

#include <QStringList>

namespace {

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QString MediaView::describe(const MedaloHarness::State& s, const QString& part)
{
    QStringList out;
    if (part == QLatin1String("talk")) {
        const MediaMulTalkParam& p = s.talkParam;
        // The bool options are cast to int so that all thirteen values share one loop and print as
        // numbers.
        for (int value : {p.audioEnable, p.loopback, p.shareOnlyVideo, p.userId, int(p.aecEnable),
                          int(p.agcEnable), p.audioMode, p.videoWidth, p.videoHeight,
                          p.videoMaxKbps, p.videoMinKbps, p.rtpTimeoutMs, p.videoFps})
            out << QString::number(value);
        out << (p.render != nullptr ? "render" : "no render")
            << (s.talkRunning ? "running" : "stopped");
    } else if (part == QLatin1String("channels")) {
        // Each channel prints as "rtcpAddress:rtcpPort/rtpAddress:rtpPort", RTCP first.
        for (const MedaloHarness::Channel& c : s.channels)
            out << QStringLiteral("%1:%2/%3:%4")
                       .arg(QString::fromStdString(c.rtcpAddress))
                       .arg(c.rtcpPort)
                       .arg(QString::fromStdString(c.rtpAddress))
                       .arg(c.rtpPort);
    } else if (part == QLatin1String("sendAudio")) {
        out << flag(s.sendAudio);
    } else if (part == QLatin1String("sendVideo")) {
        for (bool on : s.sendVideo)
            out << flag(on);
    } else if (part == QLatin1String("p2p")) {
        out << flag(s.p2pAvailable);
    } else if (part == QLatin1String("shareSend")) {
        out << QString::number(s.shareSendTerm) << QString::number(s.shareWindow)
            << QString::number(s.shareChannels) << QString::number(s.shareFlag);
    } else if (part == QLatin1String("shareRecv")) {
        for (int term : s.shareReceive)
            out << QString::number(term);
    } else if (part == QLatin1String("recv")) {
        for (const auto& stream : s.recvStreams)
            out << QStringLiteral("%1/%2").arg(stream.first).arg(stream.second);
    } else {
        // An unrecognised part name is written into the result, so a mistyped part makes the
        // comparison fail and shows the name.
        out << QStringLiteral("unknown part ") + part;
    }
    // A part with no entries, such as no receive streams, gives an empty string.
    return out.join(QLatin1Char(','));
}
