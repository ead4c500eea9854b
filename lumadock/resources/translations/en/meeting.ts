<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>VokScreenCapture</name>
    <message>
        <source>Form</source>
        <translation>Lumadock</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>Mark</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Marking...</source>
        <translation>Marking...</translation>
    </message>
</context>
<context>
    <name>LookScreenWidget</name>
    <message>
        <source>LookScreenWidget</source>
        <translation>Watch a screen</translation>
    </message>
    <message>
        <source>Please enter ConfPwd</source>
        <translation>Enter the screen password</translation>
    </message>
    <message>
        <source>ScreenName and nickName can not be empty</source>
        <translation>Screen name and nickname must not be empty</translation>
    </message>
    <message>
        <source>ScreenName is not exist</source>
        <translation>The screen does not exist or has expired</translation>
    </message>
    <message>
        <source>Conference Current state is not idle</source>
        <translation>The screen is in use!</translation>
    </message>
    <message>
        <source>ConfPwd Error</source>
        <translation>Wrong screen password</translation>
    </message>
</context>
<context>
    <name>ProjectingWidget</name>
    <message>
        <source>ProjectingWidget</source>
        <translation>Projection room</translation>
    </message>
    <message>
        <source>拒绝</source>
        <translation>Decline</translation>
    </message>
    <message>
        <source>您的账号正在另一地点加入本投影室,您被迫离开</source>
        <translation>Your account joined this room from another place, so you had to leave</translation>
    </message>
    <message>
        <source>邀请信息已经复制到粘贴板</source>
        <translation>Invitation copied to the clipboard</translation>
    </message>
</context>
<context>
    <name>ProjectScreenPresenter</name>
    <message>
        <source>%1 is sharing</source>
        <translation>%1 is sharing</translation>
    </message>
    <message>
        <source>%1 is pause sharing</source>
        <translation>%1 paused sharing</translation>
    </message>
</context>
<context>
    <name>ProjectRequest</name>
    <message>
        <source>ApplyShare has been reject</source>
        <translation>Your request to project was declined</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定要申请投影吗?</source>
        <translation>Ask to project?</translation>
    </message>
    <message>
        <source>确定要开始投影吗?</source>
        <translation>Start projecting?</translation>
    </message>
    <message>
        <source>开始投影后,其他人会同步看到您的电脑屏幕</source>
        <translation>Once you project, others see your screen</translation>
    </message>
    <message>
        <source>ApplyShare failed</source>
        <translation>The request to project failed</translation>
    </message>
    <message>
        <source>等待投影人同意中...</source>
        <translation>Waiting for the projector to agree...</translation>
    </message>
</context>
<context>
    <name>ParticipantsGridPresenter</name>
    <message>
        <source> is speaking...</source>
        <translation> is speaking...</translation>
    </message>
</context>
<context>
    <name>ParticipantsListWidget</name>
    <message>
        <source>is speaking...</source>
        <translation>is speaking...</translation>
    </message>
    <message>
        <source>邀请其他人观看投影</source>
        <translation>Invite others to watch</translation>
    </message>
    <message>
        <source>将您的电脑屏幕投影给其他人观看</source>
        <translation>Project your screen for others to watch</translation>
    </message>
    <message>
        <source>(主持人)</source>
        <translation>(Host)</translation>
    </message>
</context>
<context>
    <name>MeetingShareWindow</name>
    <message>
        <source>邀请信息已经复制到粘贴板</source>
        <translation>Invitation copied to the clipboard</translation>
    </message>
    <message>
        <source>不同意</source>
        <translation>Decline</translation>
    </message>
</context>
<context>
    <name>ScreenshotFlow</name>
    <message>
        <source>The screenshot could not be taken</source>
        <translation>The screenshot could not be taken</translation>
    </message>
    <message>
        <source>The screenshot could not be saved</source>
        <translation>The screenshot could not be saved</translation>
    </message>
    <message>
        <source>The screenshot folder %1 could not be opened</source>
        <translation>The screenshot folder %1 could not be opened</translation>
    </message>
</context>
<context>
    <name>MeetingShareBallWidget</name>
    <message>
        <source>Form</source>
        <translation>Lumadock</translation>
    </message>
</context>
<context>
    <name>MeetingShareTopBarWidget</name>
    <message>
        <source>Form</source>
        <translation>Lumadock</translation>
    </message>
</context>
<context>
    <name>ScreenSaveTipWidget</name>
    <message>
        <source>Form</source>
        <translation>Lumadock</translation>
    </message>
    <message>
        <source>图片已保存</source>
        <translation>Picture saved</translation>
    </message>
    <message>
        <source>查看图片</source>
        <translation>View picture</translation>
    </message>
</context>
<context>
    <name>CMainWindow</name>
    <message>
        <source>我要投影</source>
        <translation>Project my screen</translation>
    </message>
    <message>
        <source>我要入会</source>
        <translation>Join a meeting</translation>
    </message>
    <message>
        <source>w要入会</source>
        <translation>Join a meeting (w)</translation>
    </message>
    <message>
        <source>l要入会</source>
        <translation>Join a meeting (l)</translation>
    </message>
    <message>
        <source>投影</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>结束投影</source>
        <translation>End projection</translation>
    </message>
    <message>
        <source>离开会议</source>
        <translation>Leave the meeting</translation>
    </message>
    <message>
        <source>结束会议</source>
        <translation>End the meeting</translation>
    </message>
    <message>
        <source>举手</source>
        <translation>Raise hand</translation>
    </message>
    <message>
        <source>开关摄像头</source>
        <translation>Camera on/off</translation>
    </message>
    <message>
        <source>修改终端名称</source>
        <translation>Rename terminal</translation>
    </message>
    <message>
        <source>静音</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>主持人身份转移</source>
        <translation>Hand over host role</translation>
    </message>
    <message>
        <source>全部静音</source>
        <translation>Mute all</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>当前未登录</source>
        <translation>Not signed in</translation>
    </message>
    <message>
        <source>新终端名称</source>
        <translation>New terminal name</translation>
    </message>
    <message>
        <source>当前终端没有音频采集设备</source>
        <translation>This terminal has no audio input device</translation>
    </message>
    <message>
        <source>当前只有一个用户，不能进行转移</source>
        <translation>Only one user is here; there is nobody to hand over to</translation>
    </message>
    <message>
        <source>未找到其他用户</source>
        <translation>No other user found</translation>
    </message>
    <message>
        <source>申请共享</source>
        <translation>Request to share</translation>
    </message>
    <message>
        <source>终端：%1 正在申请共享，是否同意</source>
        <translation>Terminal %1 asks to share. Accept?</translation>
    </message>
</context>
<context>
    <name>DovUserInfoWidget</name>
    <message>
        <source>昵  称：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>静音此人</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>(主持人)</source>
        <translation>(Host)</translation>
    </message>
    <message>
        <source>解除静音</source>
        <translation>Unmute</translation>
    </message>
</context>
<context>
    <name>LookScreen</name>
    <message>
        <source> 我最近观看过的投影幕 </source>
        <translation> Screens I watched lately </translation>
    </message>
    <message>
        <source>如果您收到了邀请链接，请直接点击链接观看。</source>
        <translation>If you got an invitation link, click it to watch.</translation>
    </message>
    <message>
        <source>也可以通过输入投影幕名称观看</source>
        <translation>Or enter a screen name to watch</translation>
    </message>
    <message>
        <source>请输入投影幕名称</source>
        <translation>Enter the screen name</translation>
    </message>
    <message>
        <source>我的昵称</source>
        <translation>My nickname</translation>
    </message>
    <message>
        <source>观 看</source>
        <translation>Watch</translation>
    </message>
</context>
<context>
    <name>MeetingLeave</name>
    <message>
        <source>正在离开投影室...</source>
        <translation>Leaving the room...</translation>
    </message>
    <message>
        <source>正在结束投影...</source>
        <translation>Ending the projection...</translation>
    </message>
    <message>
        <source>Conference current state is not In</source>
        <translation>You are not in the meeting</translation>
    </message>
</context>
<context>
    <name>MeetingPrompts</name>
    <message>
        <source>暂时离开</source>
        <translation>Leave for now</translation>
    </message>
    <message>
        <source>结束投影</source>
        <translation>End projection</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>离开</source>
        <translation>Leave</translation>
    </message>
    <message>
        <source>确定要离开该投影室吗</source>
        <translation>Leave this room?</translation>
    </message>
</context>
<context>
    <name>MeetingShareAttendeeWdg</name>
    <message>
        <source>参与人</source>
        <translation>People</translation>
    </message>
    <message>
        <source>全部静音</source>
        <translation>Mute all</translation>
    </message>
    <message>
        <source>解除全部静音</source>
        <translation>Unmute all</translation>
    </message>
    <message>
        <source>（5）</source>
        <translation>(5)</translation>
    </message>
</context>
<context>
    <name>MeetingShareMarkWidget</name>
    <message>
        <source>橡皮</source>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>全部清除</source>
        <translation>Clear all</translation>
    </message>
    <message>
        <source>清除别人画的</source>
        <translation>Clear other marks</translation>
    </message>
    <message>
        <source>橡皮擦</source>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>ParticipantsLineWidget</name>
    <message>
        <source>(主持人)</source>
        <translation>(Host)</translation>
    </message>
    <message>
        <source>(投影人)</source>
        <translation>(Projector)</translation>
    </message>
</context>
<context>
    <name>ParticipantsWidget</name>
    <message>
        <source>邀请</source>
        <translation>Invite</translation>
    </message>
    <message>
        <source>(主持人)</source>
        <translation>(Host)</translation>
    </message>
    <message>
        <source>(投影人)</source>
        <translation>(Projector)</translation>
    </message>
</context>
<context>
    <name>ProjectRequestAnswer</name>
    <message>
        <source>同意</source>
        <translation>Accept</translation>
    </message>
    <message>
        <source>请求投影，是否同意</source>
        <translation>asks to project. Accept?</translation>
    </message>
</context>
<context>
    <name>ProjectScreenWidget</name>
    <message>
        <source>...的投影幕</source>
        <translation>...&apos;s screen</translation>
    </message>
    <message>
        <source>全屏</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>...正在投影</source>
        <translation>... is projecting</translation>
    </message>
</context>
<context>
    <name>ProjectingStatusBar</name>
    <message>
        <source>音频输入设备不可用</source>
        <translation>No audio input device</translation>
    </message>
    <message>
        <source>静音</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>解除静音</source>
        <translation>Unmute</translation>
    </message>
    <message>
        <source>系统设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>离开</source>
        <translation>Leave</translation>
    </message>
    <message>
        <source>全部静音</source>
        <translation>Mute all</translation>
    </message>
    <message>
        <source>解除全部静音</source>
        <translation>Unmute all</translation>
    </message>
    <message>
        <source>参与人（%1）</source>
        <translation>Participants (%1)</translation>
    </message>
</context>
<context>
    <name>ProjectingStatusPresenter</name>
    <message>
        <source>结束</source>
        <translation>End</translation>
    </message>
    <message>
        <source>离开</source>
        <translation>Leave</translation>
    </message>
</context>
<context>
    <name>ShareStripPresenter</name>
    <message>
        <source>您的桌面投影已暂停，不会被其他人看到</source>
        <translation>Your projection is paused; others cannot see it</translation>
    </message>
    <message>
        <source>对方暂停了桌面投影，请等待对方恢复</source>
        <translation>The projection is paused; please wait until it resumes</translation>
    </message>
    <message>
        <source>%1正在讲话...</source>
        <translation>%1 is speaking...</translation>
    </message>
</context>
</TS>
