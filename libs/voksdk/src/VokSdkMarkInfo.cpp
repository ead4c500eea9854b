/*
 * Copies screen-mark attributes between mark objects and from the engine's label record. The
 * assignment copies every field, including the terminal and conference ids. fromUnderlieMarkInfo
 * leaves those two ids as they were, and a null record changes nothing.
 */
#include "VokSdkMarkInfo.h"

#include "VokEngine.h"

namespace Vok {

VokSdkMarkInfo& VokSdkMarkInfo::operator=(const VokSdkMarkInfo& other)
{
    m_termId = other.m_termId;
    m_conferenceId = other.m_conferenceId;
    m_labelterId = other.m_labelterId;
    m_operateType = other.m_operateType;
    m_lableType = other.m_lableType;
    m_lableSize = other.m_lableSize;
    m_lableColor = other.m_lableColor;
    m_lineType = other.m_lineType;
    m_leftupPoints_x = other.m_leftupPoints_x;
    m_leftupPoints_y = other.m_leftupPoints_y;
    m_rightdownPoints_x = other.m_rightdownPoints_x;
    m_rightdownPoints_y = other.m_rightdownPoints_y;
    m_resolution_x = other.m_resolution_x;
    m_resolution_y = other.m_resolution_y;
    return *this;
}

void VokSdkMarkInfo::fromUnderlieMarkInfo(const ScreenLableAttr* attr)
{
    if (attr == nullptr)
        return;
    m_labelterId = attr->labelterId;
    m_operateType = attr->operateType;
    m_lableType = attr->lableType;
    m_lableSize = attr->lableSize;
    m_lableColor = attr->lableColor;
    m_lineType = attr->lineType;
    m_leftupPoints_x = attr->leftupPoints_x;
    m_leftupPoints_y = attr->leftupPoints_y;
    m_rightdownPoints_x = attr->rightdownPoints_x;
    m_rightdownPoints_y = attr->rightdownPoints_y;
    m_resolution_x = attr->resolution_x;
    m_resolution_y = attr->resolution_y;
}

} // namespace Vok
