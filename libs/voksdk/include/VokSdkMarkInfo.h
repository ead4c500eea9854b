#pragma once

#include "voksdk_export.h"

#include <QMetaType>

// The engine's record of a mark (VokEngine.h).
struct ScreenLableAttr;

namespace Vok {

// One screen mark: received from another terminal, or one to send to another terminal.
class VOKSDK_EXPORT VokSdkMarkInfo
{
public:
    VokSdkMarkInfo() = default;
    VokSdkMarkInfo(const VokSdkMarkInfo& other) = default;
    // Copies every field but the mark id, which stays the target's.
    VokSdkMarkInfo& operator=(const VokSdkMarkInfo& other);
    ~VokSdkMarkInfo() = default;

    int termId() const { return m_termId; }
    quint64 conferenceId() const { return m_conferenceId; }
    int labelterId() const { return m_labelterId; }
    int operateType() const { return m_operateType; }
    int lableId() const { return m_lableId; }
    int lableType() const { return m_lableType; }
    int lableSize() const { return m_lableSize; }
    int lableColor() const { return m_lableColor; }
    int lineType() const { return m_lineType; }
    int leftupPoints_x() const { return m_leftupPoints_x; }
    int leftupPoints_y() const { return m_leftupPoints_y; }
    int rightdownPoints_x() const { return m_rightdownPoints_x; }
    int rightdownPoints_y() const { return m_rightdownPoints_y; }
    int resolution_x() const { return m_resolution_x; }
    int resolution_y() const { return m_resolution_y; }

    // Takes the author, shape, colour, points and resolution from an engine record;
    // the terminal, conference and mark ids are left as they are.
    void fromUnderlieMarkInfo(const ScreenLableAttr* attr);

    void setTermId(int id) { m_termId = id; }
    void setConferenceId(quint64 id) { m_conferenceId = id; }
    void setLabeltermId(int id) { m_labelterId = id; }
    void setOperateType(int type) { m_operateType = type; }
    void setlabletype(int type) { m_lableType = type; }
    void setLablesize(int size) { m_lableSize = size; }
    void setLablecolor(int color) { m_lableColor = color; }
    void setlinetype(int type) { m_lineType = type; }
    void setLeftuppoints_x(int x) { m_leftupPoints_x = x; }
    void setLeftuppoints_y(int y) { m_leftupPoints_y = y; }
    void setRightdownpoint_x(int x) { m_rightdownPoints_x = x; }
    void setRightdownpoint_y(int y) { m_rightdownPoints_y = y; }
    void setResolution_x(int x) { m_resolution_x = x; }
    void setResolution_y(int y) { m_resolution_y = y; }

private:
    int m_termId = 0;
    quint64 m_conferenceId = 0;
    int m_labelterId = 0;
    int m_operateType = 0;
    int m_lableId = 0;
    int m_lableType = 0;
    int m_lableSize = 0;
    int m_lableColor = 0;
    int m_lineType = 0;
    int m_leftupPoints_x = 0;
    int m_leftupPoints_y = 0;
    int m_rightdownPoints_x = 0;
    int m_rightdownPoints_y = 0;
    int m_resolution_x = 0;
    int m_resolution_y = 0;
};

} // namespace Vok

Q_DECLARE_METATYPE(Vok::VokSdkMarkInfo)
