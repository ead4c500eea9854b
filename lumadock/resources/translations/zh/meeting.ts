<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>VokScreenCapture</name>
    <message>
        <source>Form</source>
        <translation>Lumadock</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>注释</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Marking...</source>
        <translation>注释中...</translation>
    </message>
</context>
<context>
    <name>LookScreenWidget</name>
    <message>
        <source>LookScreenWidget</source>
        <translation>观看投影幕</translation>
    </message>
    <message>
        <source>Please enter ConfPwd</source>
        <translation>请输入投影幕密码</translation>
    </message>
    <message>
        <source>ScreenName and nickName can not be empty</source>
        <translation>投影幕名称和昵称不能为空</translation>
    </message>
    <message>
        <source>ScreenName is not exist</source>
        <translation>投影幕不存在或已失效</translation>
    </message>
    <message>
        <source>Conference Current state is not idle</source>
        <translation>投影幕使用中！</translation>
    </message>
</context>
<context>
    <name>ProjectingWidget</name>
    <message>
        <source>ProjectingWidget</source>
        <translation>投影室</translation>
    </message>
    <message>
        <source>Network error</source>
        <translation>网络连接异常，请稍后重试</translation>
    </message>
</context>
<context>
    <name>ProjectScreenPresenter</name>
    <message>
        <source>%1 is sharing</source>
        <translation>%1正在共享</translation>
    </message>
    <message>
        <source>%1 is pause sharing</source>
        <translation>%1暂停了共享</translation>
    </message>
</context>
<context>
    <name>ProjectRequest</name>
    <message>
        <source>ApplyShare has been reject</source>
        <translation>对方拒绝了您的投影申请</translation>
    </message>
</context>
<context>
    <name>ParticipantsGridPresenter</name>
    <message>
        <source> is speaking...</source>
        <translation>正在讲话...</translation>
    </message>
</context>
<context>
    <name>ParticipantsListWidget</name>
    <message>
        <source>is speaking...</source>
        <translation>正在讲话...</translation>
    </message>
</context>
<context>
    <name>MeetingShareWindow</name>
    <message>
        <source>Network error</source>
        <translation>网络连接异常，请稍后重试</translation>
    </message>
</context>
<context>
    <name>ScreenshotFlow</name>
    <message>
        <source>The screenshot could not be taken</source>
        <translation>截屏失败</translation>
    </message>
    <message>
        <source>The screenshot could not be saved</source>
        <translation>截屏文件保存失败</translation>
    </message>
    <message>
        <source>The screenshot folder could not be opened</source>
        <translation>截屏文件夹无法打开</translation>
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
</context>
</TS>
