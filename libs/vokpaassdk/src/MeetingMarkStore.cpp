/*
 * Keeps screen marks grouped by author terminal and applies mark operations to them. applyLocal
 * handles marks drawn here and applyReceived handles marks from the conference. Both add paths go
 * through store, which enforces the cap, stamps each mark with the next counter value and logs the
 * start and end of each run of drops. Received adds first pass through boundedAdd, which moves the
 * corners from the author's resolution onto the one given to setScreenResolution and forces
 * colour, size, type and line type into range.
 */
#include "MeetingMarkStore.h"

#include "VokLogManage.h"

#include <algorithm>

namespace VokPaas {

namespace {

// Colours are red * 1000000 + green * 1000 + blue, each part 0 to 255.
int boundedColor(int color)
{
    // A negative colour becomes 0. Example: 300200100 gives red 300, clamped to 255, green 200 and
    // blue 100, so the result is 255200100.
    const int value = std::max(color, 0);
    const int red = std::min(value / 1000000, 255);
    const int green = std::min(value / 1000 % 1000, 255);
    const int blue = std::min(value % 1000, 255);
    return red * 1000000 + green * 1000 + blue;
}

// A point on the author's screen moved onto the local one, which it cannot leave.
int rescaled(int value, int localSize, int authorSize)
{
    // Example: x 960 drawn on a 1920-wide screen, shown on a 1280-wide one, gives 960 * 1280 /
    // 1920 = 640. The only caller, boundedAdd, passes an authorSize above zero.
    const double scaled = double(value) * double(localSize) / double(authorSize);
    // Points past the author's edge land on the local edge, and negative points land on 0. The int
    // conversion truncates.
    return int(std::clamp(scaled, 0.0, double(localSize)));
}

} // namespace

void MeetingMarkStore::setScreenResolution(int width, int height)
{
    m_screenWidth = width;
    m_screenHeight = height;
}

const MeetingMarkStore::MarkMap& MeetingMarkStore::marks() const
{
    return m_marks;
}

int MeetingMarkStore::counter() const
{
    return m_counter;
}

void MeetingMarkStore::reset()
{
    m_marks.clear();
    m_counter = 0;
}

int MeetingMarkStore::markCount() const
{
    // Sums every author's map. This runs on each store, so the cost grows with the number of marks
    // held.
    int count = 0;
    for (const QMap<int, VokPaasMarkInfo>& marks : m_marks)
        count += marks.size();
    return count;
}

std::optional<VokPaasMarkInfo> MeetingMarkStore::store(int author, VokPaasMarkInfo mark)
{
    Vok::VokLogManage* log = Vok::VokLogManage::instance();
    // The cap counts all authors together, not each author on its own.
    if (markCount() >= kMaxMarks) {
        // Only the first drop of a run logs. Later drops just increase m_droppedRun.
        if (m_droppedRun++ == 0)
            log->warn(QStringLiteral("MeetingMarkStore holds %1 marks, the most it keeps: new "
                                     "marks are dropped")
                          .arg(kMaxMarks));
        return std::nullopt;
    }
    // The first store after a run of drops logs how many were lost and starts a new run.
    if (m_droppedRun > 0) {
        log->warn(QStringLiteral("MeetingMarkStore takes marks again; %1 were dropped")
                      .arg(m_droppedRun));
        m_droppedRun = 0;
    }
    // The counter moves only when a mark is kept. Numbers are therefore unique across authors and
    // keep ascending until reset, so the last entry in an author's map is that author's latest
    // mark.
    mark.setMarkNum(m_counter++);
    m_marks[author].insert(mark.markNum(), mark);
    return mark;
}

void MeetingMarkStore::applyLocal(int termId, const VokPaasMarkInfo& mark)
{
    switch (mark.operateType()) {
    case VokPaasMarkInfo::eOperateType_Add:
        // The optional result is discarded, so a local add past the cap disappears with only the
        // store's warning.
        store(termId, mark);
        break;
    case VokPaasMarkInfo::eOperateType_Undo: {
        auto it = m_marks.find(termId);
        // Removes the highest-numbered entry, which is the latest mark. An author with no marks,
        // or no entry at all, is left unchanged.
        if (it != m_marks.end() && !it->isEmpty())
            it->erase(std::prev(it->end()));
        break;
    }
    case VokPaasMarkInfo::eOperateType_Clear:
        // Drops every author's marks, but the counter keeps going; only reset sets it back to 0.
        m_marks.clear();
        break;
    case VokPaasMarkInfo::eOperateType_KeepTerminal: {
        // value() gives an empty map for an unknown termId, so keeping an author with no marks
        // leaves one empty entry.
        const QMap<int, VokPaasMarkInfo> kept = m_marks.value(termId);
        m_marks.clear();
        m_marks.insert(termId, kept);
        break;
    }
    case VokPaasMarkInfo::eOperateType_Delete:
        // The mark may be any author's: look in every map.
        for (auto author = m_marks.begin(); author != m_marks.end(); ++author) {
            auto found = author->find(mark.markNum());
            if (found != author->end()) {
                Vok::VokLogManage::instance()->info(
                    QStringLiteral("infoMap.value(keys).markNum() = %1 info.markNum() = %2")
                        .arg(found->markNum())
                        .arg(mark.markNum()));
                author->erase(found);
                break;
            }
        }
        break;
    default:
        break;
    }
}

VokPaasMarkInfo MeetingMarkStore::boundedAdd(const VokPaasMarkInfo& received) const
{
    int x1 = received.leftupPoints_x();
    int y1 = received.leftupPoints_y();
    int x2 = received.rightdownPoints_x();
    int y2 = received.rightdownPoints_y();
    const int authorWidth = received.resolution_x();
    const int authorHeight = received.resolution_y();
    // Marks of an unknown size on either side are taken as drawn.
    const bool sizesKnown = authorWidth > 0 && authorHeight > 0 && m_screenWidth > 0
                            && m_screenHeight > 0;
    // Corners are rescaled only when both sizes are known and differ. Equal sizes keep the points
    // exactly as drawn.
    if (sizesKnown && (authorWidth != m_screenWidth || authorHeight != m_screenHeight)) {
        x1 = rescaled(x1, m_screenWidth, authorWidth);
        x2 = rescaled(x2, m_screenWidth, authorWidth);
        y1 = rescaled(y1, m_screenHeight, authorHeight);
        y2 = rescaled(y2, m_screenHeight, authorHeight);
    }
    // A fresh record is built, so a type or line type outside the accepted range keeps the
    // record's default instead of the received value.
    VokPaasMarkInfo record;
    record.setLabeltermId(received.labelterId());
    record.setLablecolor(boundedColor(received.lableColor()));
    // Example: a size of 0 becomes 1, and a size of 35 becomes 20.
    record.setLablesize(std::clamp(received.lableSize(), 1, 20));
    if (received.lableType() >= VokPaasMarkInfo::eMarkType_Arrow
        && received.lableType() <= VokPaasMarkInfo::eMarkType_Rectangle)
        record.setlabletype(received.lableType());
    if (received.lineType() == VokPaasMarkInfo::eMarkLineType_Solid
        || received.lineType() == VokPaasMarkInfo::eMarkLineType_Other)
        record.setlinetype(received.lineType());
    // Every record from this path is an add, whatever operation the input carried.
    record.setOperateType(VokPaasMarkInfo::eOperateType_Add);
    record.setResolution_x(authorWidth);
    record.setResolution_y(authorHeight);
    record.setLeftuppoints_x(x1);
    record.setLeftuppoints_y(y1);
    record.setRightdownpoint_x(x2);
    record.setRightdownpoint_y(y2);
    return record;
}

std::optional<VokPaasMarkInfo> MeetingMarkStore::applyReceived(const VokPaasMarkInfo& received)
{
    VokPaasMarkInfo record;
    // The author is read from the received mark, so its marks are filed under the terminal that
    // drew them.
    const int author = received.labelterId();
    switch (received.operateType()) {
    case VokPaasMarkInfo::eOperateType_Add: {
        // boundedAdd runs before store, so the number and the bounded fields are both in the copy
        // that is reported.
        const std::optional<VokPaasMarkInfo> stored = store(author, boundedAdd(received));
        if (!stored)
            return std::nullopt;
        record = *stored;
        break;
    }
    case VokPaasMarkInfo::eOperateType_Undo: {
        // When the author has no entry at all, the record stays default-constructed and is still
        // returned.
        auto it = m_marks.find(author);
        if (it != m_marks.end()) {
            if (it->isEmpty())
                return std::nullopt;
            auto last = std::prev(it->end());
            // The removed mark, now tagged as an undo, becomes the record, so the receiver knows
            // which mark to erase.
            record = last.value();
            record.setOperateType(VokPaasMarkInfo::eOperateType_Undo);
            it->erase(last);
        }
        break;
    }
    case VokPaasMarkInfo::eOperateType_Clear:
        // A clear record carries only its operation type.
        record.setOperateType(VokPaasMarkInfo::eOperateType_Clear);
        m_marks.clear();
        break;
    // Other operations, such as keep or delete, leave the store untouched and return a
    // default-constructed record.
    default:
        break;
    }
    return record;
}

} // namespace VokPaas
