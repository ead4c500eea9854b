/*
 * Declares a fixed-layout value for one screen-mark operation: who drew it, in which conference,
 * what the operation does, the mark's shape, size, colour and line style, and its box in the
 * author's screen pixels. The three nested enums take int as their underlying type, so every field
 * is four bytes wide. The static_assert then pins the object at 64 bytes. The metatype
 * registration lets a mark be carried in a QVariant or a queued signal.
 */
#pragma once

#include "vokpaassdk_export.h"

#include <QMetaType>

namespace VokPaas {

// One screen-mark operation: sixteen 32-bit fields, passed by value.
class VOKPAASSDK_EXPORT VokPaasMarkInfo
{
public:
    enum OperateTypeEnum : int {
        eOperateType_None = 0,
        eOperateType_Add = 1,
        eOperateType_Undo = 2,         // the author's last mark
        eOperateType_Clear = 3,        // every mark
        eOperateType_KeepTerminal = 4, // only one terminal's marks stay
        eOperateType_Delete = 6,       // one mark, by markNum
    };
    enum MarkTypeEnum : int {
        eMarkType_None = 0,
        eMarkType_Arrow = 1,
        eMarkType_Line = 2,
        eMarkType_Rectangle = 3,
    };
    enum MarkLineTypeEnum : int {
        eMarkLineType_None = 0,
        eMarkLineType_Solid = 1,
        eMarkLineType_Other = 2,
    };

    VokPaasMarkInfo();

    int markNum() const;
    void setMarkNum(int num);
    int termId() const;
    void setTermId(int id);
    int conferenceId() const;
    void setConferenceId(int id);
    int labelterId() const;
    void setLabeltermId(int id);
    OperateTypeEnum operateType() const;
    void setOperateType(OperateTypeEnum type);
    int lableId() const;
    MarkTypeEnum lableType() const;
    void setlabletype(MarkTypeEnum type);
    int lableSize() const;
    void setLablesize(int size);
    // red * 1000000 + green * 1000 + blue
    int lableColor() const;
    // For example, pure red (255, 0, 0) encodes as 255000000. The largest colour, (255, 255, 255),
    // gives 255255255, which still fits in an int.
    void setLablecolor(int color);
    MarkLineTypeEnum lineType() const;
    void setlinetype(MarkLineTypeEnum type);
    // The left-up and right-down corners bound the mark's box, in pixels of the author's screen
    // given by the resolution fields.
    int leftupPoints_x() const;
    void setLeftuppoints_x(int x);
    int leftupPoints_y() const;
    void setLeftuppoints_y(int y);
    int rightdownPoints_x() const;
    void setRightdownpoint_x(int x);
    int rightdownPoints_y() const;
    void setRightdownpoint_y(int y);
    // The size of the author's screen the points refer to.
    int resolution_x() const;
    void setResolution_x(int x);
    int resolution_y() const;
    void setResolution_y(int y);

private:
    int m_markNum = 0;
    int m_termId = 0;
    int m_conferenceId = 0;
    int m_labelterId = 0;
    OperateTypeEnum m_operateType = eOperateType_None;
    int m_lableId = 0;
    MarkTypeEnum m_lableType = eMarkType_None;
    int m_lableSize = 0;
    int m_lableColor = 0;
    MarkLineTypeEnum m_lineType = eMarkLineType_None;
    int m_leftupPoints_x = 0;
    int m_leftupPoints_y = 0;
    int m_rightdownPoints_x = 0;
    int m_rightdownPoints_y = 0;
    int m_resolution_x = 0;
    int m_resolution_y = 0;
};

// Holds only while every field, enums included, stays four bytes with no padding. Adding a field
// or widening a type stops the build here.
static_assert(sizeof(VokPaasMarkInfo) == 64, "a mark is sixteen 32-bit fields");

} // namespace VokPaas

Q_DECLARE_METATYPE(VokPaas::VokPaasMarkInfo)
