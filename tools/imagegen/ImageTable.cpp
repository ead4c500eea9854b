/*
 * Lists every picture the tool generates and picks out those of one resource set. kImages holds
 * one ImageEntry per file, grouped by where the program shows it. Each line gives the sets, the
 * resource path, the pixel size, the glyph, the ink and paper colours, the frame count and, for a
 * picture of a series, its step. ofSet scans the whole table on each call and keeps the entries in
 * table order. The colour constants are 0xAARRGGBB QRgb values shared between entries.
 */
#include "ImageTable.h"

#include <QStringList>

namespace {

// The setting, minimise and close glyphs of the title bar come in pairs, one file in kBarInk and
// one in kBarPress, all 28 x 41 with paper 0, because those glyphs never read paper.
constexpr QRgb kBarInk = 0xffebebeb;   // title-bar glyphs
constexpr QRgb kBarPress = 0xff9fb4e6; // title-bar glyphs while pressed
// Ink of all eight shadow pieces. drawShadow discards its alpha and fades it from about 0.45 next
// to the window to nothing 20 px out on the 20 x 20 pieces.
constexpr QRgb kShadow = 0xffbbb9ba;

// the program's colours
constexpr QRgb kBlue = 0xff28b4d7;
// kBlueLight is the hover colour of the blue round home button. It is also the ink of the attendee
// microphone series, frames 4 with steps 0 to 4, whose animated counterpart is the same glyph with
// five frames.
constexpr QRgb kBlueLight = 0xff3ec8ea;
// kOrange with kOrangeLight plays the same normal and hover roles for the projection button, and
// kOrange is also the hover ink of the close and minimise buttons.
constexpr QRgb kOrange = 0xffef812e;
constexpr QRgb kOrangeLight = 0xfffa9345;
// Green inks the tick plate, the blink frames and the level ring. The seven level-ring files share
// frames 7 and carry steps 1 to 7, and their track paper is this green's RGB with a low alpha, so
// the unlit part of the turn shows faintly.
constexpr QRgb kGreen = 0xff5dbf40;
constexpr QRgb kYellow = 0xfff8ca14;
// As paper of plate glyphs, white draws the inner icon, tick or person. As ink, it draws the plain
// window buttons on the blue title bars.
constexpr QRgb kWhite = 0xffffffff;
// kGrey inks the normal home icon and, as paper with full alpha, puts a grey plate behind the
// missing-microphone badge.
constexpr QRgb kGrey = 0xffb4bbc2;
// The input-field icons take paper 0, whose zero alpha means no plate, so they are drawn straight
// onto transparency at 25 x 25.
constexpr QRgb kFieldIcon = 0xff96a2bc;
// The settings tabs pair kTabIcon (normal) with kBlue (hover) at 16 x 16. At that size the grid is
// 0.16 px per unit, so an 8-unit pen is about 1.3 px wide.
constexpr QRgb kTabIcon = 0xff6f6f6f;
// The line pictures give both gradient ends kLine, which gives a flat line; kLine also inks the
// head border ring.
constexpr QRgb kLine = 0xffeaeaea;
// Top and bottom ends of the title-bar gradients, which draw runs vertically from ink to paper.
constexpr QRgb kBarTop = 0xff30bfe0;
constexpr QRgb kBarBottom = 0xff1f9fc2;
// The pair used by the empty-seat PersonPlate pictures: the person in kSeatInk on a round plate of
// kSeatPaper.
constexpr QRgb kSeatInk = 0xffc3cad1;
constexpr QRgb kSeatPaper = 0xffeef1f4;
// The tip bubble and the profile tip panel fill with kTipInk and draw their 1 px rim in kTipRim.
constexpr QRgb kTipInk = 0xfffff4ec;
constexpr QRgb kTipRim = 0xfff5c9a6;

// Add a picture with one line: set(s), resource path, size, glyph, colours, frames and,
// for a picture of a series, its step.
const QVector<ImageEntry> kImages = {
    // title bar
    {"vokgui", "image/topBar/background.png", 669, 91, Glyph::Gradient, 0xff47578b, 0xff222a3c, 1},
    {"vokgui", "image/topBar/setting_normal.png", 28, 41, Glyph::Setting, kBarInk, 0, 1},
    {"vokgui", "image/topBar/setting_press.png", 28, 41, Glyph::Setting, kBarPress, 0, 1},
    {"vokgui", "image/topBar/min_normal.png", 28, 41, Glyph::Minimise, kBarInk, 0, 1},
    {"vokgui", "image/topBar/min_press.png", 28, 41, Glyph::Minimise, kBarPress, 0, 1},
    {"vokgui", "image/topBar/close_normal.png", 28, 41, Glyph::Close, kBarInk, 0, 1},
    {"vokgui", "image/topBar/close_press.png", 28, 41, Glyph::Close, kBarPress, 0, 1},
    // picture-based window shadow
    {"vokgui", "image/basewindows/shadow_left.png", 20, 20, Glyph::ShadowLeft, kShadow, 0, 1},
    {"vokgui", "image/basewindows/shadow_right.png", 20, 20, Glyph::ShadowRight, kShadow, 0, 1},
    {"vokgui", "image/basewindows/shadow_top.png", 20, 20, Glyph::ShadowTop, kShadow, 0, 1},
    {"vokgui", "image/basewindows/shadow_bottom.png", 20, 20, Glyph::ShadowBottom, kShadow, 0, 1},
    {"vokgui", "image/basewindows/shadow_corner1.png", 20, 20, Glyph::ShadowTopLeft, kShadow, 0, 1},
    {"vokgui", "image/basewindows/shadow_corner2.png", 20, 20, Glyph::ShadowTopRight, kShadow, 0,
     1},
    {"vokgui", "image/basewindows/shadow_corner3.png", 20, 20, Glyph::ShadowBottomLeft, kShadow, 0,
     1},
    {"vokgui", "image/basewindows/shadow_corner4.png", 20, 20, Glyph::ShadowBottomRight, kShadow, 0,
     1},
    // tip bubble
    {"vokgui", "image/image/showtip_bg.png", 300, 60, Glyph::Panel, 0xd0222a3c, 0x60ffffff, 1},
    {"vokgui", "image/image/progress.gif", 32, 32, Glyph::Spinner, 0xff28b4d7, 0, 12},
    // pop-up title strip
    {"vokgui", "image/poptopbar/poptop_back.png", 500, 42, Glyph::Gradient, 0xfff7f8fb, 0xffe6e9f1,
     1},
    {"vokgui", "image/poptopbar/poptop_close.png", 12, 13, Glyph::Close, 0xff8c97b4, 0, 1},
    // login fields
    {"vokgui", "image/login/account_logo.png", 25, 25, Glyph::Person, 0xff96a2bc, 0, 1},
    {"vokgui", "image/login/passwd_logo.png", 25, 25, Glyph::Lock, 0xff96a2bc, 0, 1},
    // annotation
    {"vokgraphicsmark,vokmark", "image/image/meetingShare/eraser_icon.png", 20, 20, Glyph::Eraser,
     0xffef812e, 0xffffffff, 1},
    // program: window icon and title bars
    {"lumadock", "image/image/dov_logo.ico", 48, 48, Glyph::Logo, kBlue, kWhite, 1},
    {"lumadock", "image/image/logo.png", 26, 26, Glyph::Logo, kWhite, kBlue, 1},
    {"lumadock", "image/image/general_top_bg48.png", 1000, 48, Glyph::Gradient, kBarTop, kBarBottom,
     1},
    {"lumadock", "image/image/general_top_bg26.png", 400, 26, Glyph::Gradient, kBarTop, kBarBottom,
     1},
    {"lumadock", "image/image/titlebarbg.png", 340, 48, Glyph::Gradient, kBarTop, kBarBottom, 1},
    {"lumadock", "image/image/general_close_normal.png", 36, 36, Glyph::Close, kWhite, 0, 1},
    {"lumadock", "image/image/general_close_hover.png", 36, 36, Glyph::Close, kOrange, 0, 1},
    {"lumadock", "image/image/general_minimize_normal.png", 36, 36, Glyph::Minimise, kWhite, 0, 1},
    {"lumadock", "image/image/general_minimize_hover.png", 36, 36, Glyph::Minimise, kOrange, 0, 1},
    {"lumadock", "image/image/pop_close_normal.png", 34, 20, Glyph::Close, kWhite, 0, 1},
    {"lumadock", "image/image/pop_close_hover.png", 34, 20, Glyph::Close, kOrange, 0, 1},
    // program: input fields, login and registration
    {"lumadock", "image/image/login_phone_icon.png", 25, 25, Glyph::Mobile, kFieldIcon, 0, 1},
    {"lumadock", "image/image/login_password_icon.png", 25, 25, Glyph::Lock, kFieldIcon, 0, 1},
    {"lumadock", "image/image/foget_code_icon.png", 25, 25, Glyph::Message, kFieldIcon, 0, 1},
    {"lumadock", "image/image/reg_name_icon.png", 25, 25, Glyph::Person, kFieldIcon, 0, 1},
    {"lumadock", "image/image/reg_email_icon.png", 25, 25, Glyph::Envelope, kFieldIcon, 0, 1},
    {"lumadock", "image/image/look_name_icon.png", 25, 25, Glyph::Person, kFieldIcon, 0, 1},
    {"lumadock", "image/image/look_projectname_icon.png", 25, 25, Glyph::Screen, kFieldIcon, 0, 1},
    {"lumadock", "image/image/login_home_normal.png", 18, 18, Glyph::Home, kGrey, 0, 1},
    {"lumadock", "image/image/login_home_hover.png", 18, 18, Glyph::Home, kBlue, 0, 1},
    {"lumadock", "image/image/login_line.png", 1, 206, Glyph::Gradient, kLine, kLine, 1},
    {"lumadock", "image/image/forget_ok_icon.png", 28, 28, Glyph::Check, kGreen, kWhite, 1},
    {"lumadock", "image/image/icon.png", 110, 110, Glyph::PersonPlate, kSeatInk, kSeatPaper, 1},
    // program: home pages and the waiting pages
    {"lumadock", "image/image/look-normal.png", 106, 100, Glyph::WatchButton, kBlue, kWhite, 1},
    {"lumadock", "image/image/look-over.png", 106, 100, Glyph::WatchButton, kBlueLight, kWhite, 1},
    {"lumadock", "image/image/toprojector-normal.png", 106, 100, Glyph::ProjectButton, kOrange,
     kWhite, 1},
    {"lumadock", "image/image/toprojector-over.png", 106, 100, Glyph::ProjectButton, kOrangeLight,
     kWhite, 1},
    {"lumadock", "image/image/login.gif", 60, 60, Glyph::Spinner, kBlue, 0, 12},
    // program: avatars, the moulds that cut them round and the border
    {"lumadock", "image/image/userImage/01.jpg", 110, 110, Glyph::Avatar, 0xffc66d6d, kWhite, 1},
    {"lumadock", "image/image/userImage/02.jpg", 110, 110, Glyph::Avatar, 0xff4ba860, kWhite, 1},
    {"lumadock", "image/image/userImage/03.jpg", 110, 110, Glyph::Avatar, 0xff7440b7, kWhite, 1},
    {"lumadock", "image/image/userImage/04.jpg", 110, 110, Glyph::Avatar, 0xffc6a86d, kWhite, 1},
    {"lumadock", "image/image/userImage/05.jpg", 110, 110, Glyph::Avatar, 0xff4ba89d, kWhite, 1},
    {"lumadock", "image/image/userImage/06.jpg", 110, 110, Glyph::Avatar, 0xffb740ab, kWhite, 1},
    {"lumadock", "image/image/userImage/07.jpg", 110, 110, Glyph::Avatar, 0xffaac66d, kWhite, 1},
    {"lumadock", "image/image/userImage/08.jpg", 110, 110, Glyph::Avatar, 0xff4b76a8, kWhite, 1},
    {"lumadock", "image/image/userImage/09.jpg", 110, 110, Glyph::Avatar, 0xffb7405c, kWhite, 1},
    {"lumadock", "image/image/userImage/10.jpg", 110, 110, Glyph::Avatar, 0xff6fc66d, kWhite, 1},
    {"lumadock", "image/image/userImage/11.jpg", 110, 110, Glyph::Avatar, 0xff5e4ba8, kWhite, 1},
    {"lumadock", "image/image/userImage/12.jpg", 110, 110, Glyph::Avatar, 0xffb77240, kWhite, 1},
    {"lumadock", "image/image/userImage/13.jpg", 110, 110, Glyph::Avatar, 0xff6dc6a6, kWhite, 1},
    {"lumadock", "image/image/userImage/14.jpg", 110, 110, Glyph::Avatar, 0xff9b4ba8, kWhite, 1},
    {"lumadock", "image/image/userImage/15.jpg", 110, 110, Glyph::Avatar, 0xffaeb740, kWhite, 1},
    {"lumadock", "image/image/userImage/16.jpg", 110, 110, Glyph::Avatar, 0xff6dacc6, kWhite, 1},
    {"lumadock", "image/image/userImage/17.jpg", 110, 110, Glyph::Avatar, 0xffa84b78, kWhite, 1},
    {"lumadock", "image/image/userImage/18.jpg", 110, 110, Glyph::Avatar, 0xff5fb740, kWhite, 1},
    {"lumadock", "image/image/userImage/19.jpg", 110, 110, Glyph::Avatar, 0xff6d70c6, kWhite, 1},
    {"lumadock", "image/image/userImage/20.jpg", 110, 110, Glyph::Avatar, 0xffa85c4b, kWhite, 1},
    {"lumadock", "image/image/userImage/21.jpg", 110, 110, Glyph::Avatar, 0xff40b76f, kWhite, 1},
    {"lumadock", "image/image/userImage/22.jpg", 110, 110, Glyph::Avatar, 0xffa46dc6, kWhite, 1},
    {"lumadock", "image/image/userImage/23.jpg", 110, 110, Glyph::Avatar, 0xffa8994b, kWhite, 1},
    {"lumadock", "image/image/userImage/24.jpg", 110, 110, Glyph::Avatar, 0xff40b0b7, kWhite, 1},
    {"lumadock", "image/image/userImage/25.jpg", 110, 110, Glyph::Avatar, 0xffc66dad, kWhite, 1},
    {"lumadock", "image/image/userImage/head_mould_84_80.png", 84, 84, Glyph::Mould, kWhite, 0, 1},
    {"lumadock", "image/image/userImage/head_mould_110_110.png", 110, 110, Glyph::Mould, kWhite, 0,
     1},
    {"lumadock", "image/image/userImage/head_mould_30_30.png", 30, 30, Glyph::Mould, kWhite, 0, 1},
    {"lumadock", "image/image/head_border.png", 110, 110, Glyph::Ring, kLine, 0, 1},
    // program: participant grid, tiles and card
    {"lumadock", "image/image/project.png", 190, 78, Glyph::Projector, kBlue, kWhite, 1},
    {"lumadock", "image/image/project_flash.gif", 6, 4, Glyph::Blink, kGreen, 0xff2a6e1a, 2},
    {"lumadock", "image/image/project_people_empty.png", 84, 84, Glyph::PersonPlate, kSeatInk,
     kSeatPaper, 1},
    {"lumadock", "image/image/projecting.png", 14, 14, Glyph::Screen, kOrange, kWhite, 1},
    {"lumadock", "image/image/look_host_outer.png", 84, 84, Glyph::Ring, kBlue, 0, 1},
    {"lumadock", "image/image/look_invite_normal.png", 82, 82, Glyph::Plus, kBlue, 0xffe6f6fb, 1},
    {"lumadock", "image/image/look_invite_hover.png", 82, 82, Glyph::Plus, kBlue, 0xffcdeef7, 1},
    {"lumadock", "image/image/look_invite_visited.png", 82, 82, Glyph::Plus, kWhite, kBlue, 1},
    {"lumadock", "image/image/look_busy_icon.png", 19, 19, Glyph::Clock, kWhite, kOrange, 1},
    {"lumadock", "image/image/mike_close_icon.png", 19, 19, Glyph::MicMuted, kWhite, kOrange, 1},
    {"lumadock", "image/image/mike_unfind_icon.png", 19, 19, Glyph::MicMissing, kWhite, kGrey, 1},
    {"lumadock", "image/image/look_mike_01.png", 82, 82, Glyph::LevelRing, kGreen, 0x405dbf40, 7,
     1},
    {"lumadock", "image/image/look_mike_02.png", 82, 82, Glyph::LevelRing, kGreen, 0x405dbf40, 7,
     2},
    {"lumadock", "image/image/look_mike_03.png", 82, 82, Glyph::LevelRing, kGreen, 0x405dbf40, 7,
     3},
    {"lumadock", "image/image/look_mike_04.png", 82, 82, Glyph::LevelRing, kGreen, 0x405dbf40, 7,
     4},
    {"lumadock", "image/image/look_mike_05.png", 82, 82, Glyph::LevelRing, kGreen, 0x405dbf40, 7,
     5},
    {"lumadock", "image/image/look_mike_06.png", 82, 82, Glyph::LevelRing, kGreen, 0x405dbf40, 7,
     6},
    {"lumadock", "image/image/look_mike_07.png", 82, 82, Glyph::LevelRing, kGreen, 0x405dbf40, 7,
     7},
    {"lumadock", "image/image/page_selected.png", 28, 6, Glyph::Pill, kBlue, 0, 1},
    {"lumadock", "image/image/page_unselect.png", 28, 6, Glyph::Pill, 0xffd8dcdf, 0, 1},
    // program: share overlay, its ball and attendee rows
    {"lumadock", "image/image/meetingShare/share_ball_normal.png", 70, 88, Glyph::Ball, kBlue,
     kWhite, 1},
    {"lumadock", "image/image/meetingShare/share_ball_visited.png", 70, 88, Glyph::Ball, kOrange,
     kWhite, 1},
    {"lumadock", "image/image/meetingShare/shaer_host_outer.png", 30, 30, Glyph::Ring, kBlue, 0, 1},
    {"lumadock", "image/image/meetingShare/share_attendee_mute_normal.png", 14, 18, Glyph::MicLevel,
     kBlueLight, 0, 4, 0},
    {"lumadock", "image/image/meetingShare/share_attendee_mute_00.png", 14, 18, Glyph::MicLevel,
     kBlueLight, 0, 4, 0},
    {"lumadock", "image/image/meetingShare/share_attendee_mute_01.png", 14, 18, Glyph::MicLevel,
     kBlueLight, 0, 4, 1},
    {"lumadock", "image/image/meetingShare/share_attendee_mute_02.png", 14, 18, Glyph::MicLevel,
     kBlueLight, 0, 4, 2},
    {"lumadock", "image/image/meetingShare/share_attendee_mute_03.png", 14, 18, Glyph::MicLevel,
     kBlueLight, 0, 4, 3},
    {"lumadock", "image/image/meetingShare/share_attendee_mute_04.png", 14, 18, Glyph::MicLevel,
     kBlueLight, 0, 4, 4},
    {"lumadock", "image/image/meetingShare/share_speech_naomal.gif", 14, 18, Glyph::MicLevel,
     kBlueLight, 0, 5},
    {"lumadock", "image/image/meetingShare/share_attendee_remove_normal.png", 14, 18,
     Glyph::MicMuted, kOrange, 0, 1},
    {"lumadock", "image/image/meetingShare/share_busy_hover.png", 19, 18, Glyph::Clock, kYellow, 0,
     1},
    {"lumadock", "image/image/meetingShare/share_unfindmike_normal.png", 19, 18, Glyph::MicMissing,
     0xff8c97b4, 0, 1},
    // program: settings dialog
    {"lumadock", "image/image/set_left_audio_normal.png", 16, 16, Glyph::Speaker, kTabIcon, 0, 1},
    {"lumadock", "image/image/set_left_audio_hover.png", 16, 16, Glyph::Speaker, kBlue, 0, 1},
    {"lumadock", "image/image/set_left_routine_normal.png", 16, 16, Glyph::Setting, kTabIcon, 0, 1},
    {"lumadock", "image/image/set_left_routine_hover.png", 16, 16, Glyph::Setting, kBlue, 0, 1},
    {"lumadock", "image/image/set_left_my_normal.png", 16, 16, Glyph::Person, kTabIcon, 0, 1},
    {"lumadock", "image/image/set_left_my_hover.png", 16, 16, Glyph::Person, kBlue, 0, 1},
    {"lumadock", "image/image/set_left_screenset_normal.png", 16, 16, Glyph::Screen, kTabIcon, 0,
     1},
    {"lumadock", "image/image/set_left_screenset_hover.png", 16, 16, Glyph::Screen, kBlue, 0, 1},
    {"lumadock", "image/image/set_left_about_normal.png", 16, 16, Glyph::Info, kTabIcon, 0, 1},
    {"lumadock", "image/image/set_left_about_hover.png", 16, 16, Glyph::Info, kBlue, 0, 1},
    {"lumadock", "image/image/set_left_feedback_normal.png", 16, 16, Glyph::Message, kTabIcon, 0,
     1},
    {"lumadock", "image/image/set_left_feedback_hover.png", 16, 16, Glyph::Message, kBlue, 0, 1},
    {"lumadock", "image/image/set_dropdown_arrow_normal.png", 12, 12, Glyph::ChevronDown,
     0xff6f7475, 0, 1},
    {"lumadock", "image/image/set_my_line.png", 400, 1, Glyph::Gradient, kLine, kLine, 1},
    {"lumadock", "image/image/set_prompt_bg1.png", 264, 42, Glyph::Panel, 0xfff3fafc, 0xffbfe6f1,
     1},
    {"lumadock", "image/image/set_prompt_bg2.png", 230, 42, Glyph::Bubble, kTipInk, kTipRim, 1},
    {"lumadock", "image/image/myprofiletip.png", 550, 41, Glyph::Panel, kTipInk, kTipRim, 1},
};

} // namespace

// Splits each entry's comma-separated sets and compares whole names. An entry listed under two
// sets is returned for either, a name that is only the prefix of another never matches, and spaces
// next to a comma would become part of a name. An unknown name yields an empty vector.
QVector<ImageEntry> ImageTable::ofSet(const QString& set)
{
    QVector<ImageEntry> result;
    for (const ImageEntry& entry : kImages) {
        // The split runs for every entry on every call, which is linear in the table size; the set
        // strings are read as Latin-1.
        if (QString::fromLatin1(entry.sets).split(QLatin1Char(',')).contains(set))
            result.append(entry);
    }
    return result;
}
