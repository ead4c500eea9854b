/*
 * Value holder for one screen mark: its mark number, terminal ids, conference id, operate type,
 * label type, size and colour, line type, the left-up and right-down corner coordinates and an x
 * and y resolution. Getters return the stored fields and setters store them unchecked, so a
 * right-down corner left of or above the left-up one is kept as given. MeetingObject keeps these
 * marks in a map of terminal to mark number to mark, so the terminal id and mark number of a mark
 * decide where it is stored.
 */
#include "VokPaasMarkInfo.h"

namespace VokPaas {

VokPaasMarkInfo::VokPaasMarkInfo() = default;

// With the terminal, the mark number picks the mark's entry in the mark store.
int VokPaasMarkInfo::markNum() const
{
    return m_markNum;
}
void VokPaasMarkInfo::setMarkNum(int num)
{
    m_markNum = num;
}
int VokPaasMarkInfo::termId() const
{
    return m_termId;
}
void VokPaasMarkInfo::setTermId(int id)
{
    m_termId = id;
}
int VokPaasMarkInfo::conferenceId() const
{
    return m_conferenceId;
}
void VokPaasMarkInfo::setConferenceId(int id)
{
    m_conferenceId = id;
}
int VokPaasMarkInfo::labelterId() const
{
    return m_labelterId;
}
void VokPaasMarkInfo::setLabeltermId(int id)
{
    m_labelterId = id;
}
VokPaasMarkInfo::OperateTypeEnum VokPaasMarkInfo::operateType() const
{
    return m_operateType;
}
void VokPaasMarkInfo::setOperateType(OperateTypeEnum type)
{
    m_operateType = type;
}
int VokPaasMarkInfo::lableId() const
{
    return m_lableId;
}
VokPaasMarkInfo::MarkTypeEnum VokPaasMarkInfo::lableType() const
{
    return m_lableType;
}
void VokPaasMarkInfo::setlabletype(MarkTypeEnum type)
{
    m_lableType = type;
}
int VokPaasMarkInfo::lableSize() const
{
    return m_lableSize;
}
void VokPaasMarkInfo::setLablesize(int size)
{
    m_lableSize = size;
}
int VokPaasMarkInfo::lableColor() const
{
    return m_lableColor;
}
void VokPaasMarkInfo::setLablecolor(int color)
{
    m_lableColor = color;
}
VokPaasMarkInfo::MarkLineTypeEnum VokPaasMarkInfo::lineType() const
{
    return m_lineType;
}
void VokPaasMarkInfo::setlinetype(MarkLineTypeEnum type)
{
    m_lineType = type;
}
// Corner coordinates are stored as given, with no clamping to the resolution fields.
int VokPaasMarkInfo::leftupPoints_x() const
{
    return m_leftupPoints_x;
}
void VokPaasMarkInfo::setLeftuppoints_x(int x)
{
    m_leftupPoints_x = x;
}
int VokPaasMarkInfo::leftupPoints_y() const
{
    return m_leftupPoints_y;
}
void VokPaasMarkInfo::setLeftuppoints_y(int y)
{
    m_leftupPoints_y = y;
}
int VokPaasMarkInfo::rightdownPoints_x() const
{
    return m_rightdownPoints_x;
}
void VokPaasMarkInfo::setRightdownpoint_x(int x)
{
    m_rightdownPoints_x = x;
}
int VokPaasMarkInfo::rightdownPoints_y() const
{
    return m_rightdownPoints_y;
}
void VokPaasMarkInfo::setRightdownpoint_y(int y)
{
    m_rightdownPoints_y = y;
}
int VokPaasMarkInfo::resolution_x() const
{
    return m_resolution_x;
}
void VokPaasMarkInfo::setResolution_x(int x)
{
    m_resolution_x = x;
}
int VokPaasMarkInfo::resolution_y() const
{
    return m_resolution_y;
}
void VokPaasMarkInfo::setResolution_y(int y)
{
    m_resolution_y = y;
}

} // namespace VokPaas
