<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>DovInfoPopupWidget</name>
    <message>
        <source>Form</source>
        <translation>Lumadock</translation>
    </message>
</context>
<context>
    <name>DovErrorText</name>
    <message>
        <source>ScrrenName is not exit</source>
        <translation>The screen name does not exist or has expired</translation>
    </message>
    <message>
        <source>Network error</source>
        <translation>Network error, please try again later</translation>
    </message>
    <message>
        <source>Login tempUser Failed</source>
        <translation>Signing in as a guest failed</translation>
    </message>
    <message>
        <source>Report Conference Failed</source>
        <translation>The meeting could not be reported</translation>
    </message>
    <message>
        <source>Get conferenceId by screenName Failed</source>
        <translation>The screen does not exist or has expired</translation>
    </message>
    <message>
        <source>Server Error</source>
        <translation>Server error</translation>
    </message>
    <message>
        <source>onStackConnectError</source>
        <translation>Server error, please try again later</translation>
    </message>
    <message>
        <source>Conference has not start</source>
        <translation>The screen has not started</translation>
    </message>
    <message>
        <source>startMeeting Failed</source>
        <translation>The meeting could not be started</translation>
    </message>
    <message>
        <source>server time out</source>
        <translation>No answer from the server, try again later</translation>
    </message>
    <message>
        <source>ServerReplyIllegal</source>
        <translation>The server sent an unreadable reply</translation>
    </message>
    <message>
        <source>ServerReplyInvalid</source>
        <translation>The server refused the request, please try again later</translation>
    </message>
    <message>
        <source>OpenConferenceError</source>
        <translation>The meeting could not be opened</translation>
    </message>
    <message>
        <source>LeaveConference Error</source>
        <translation>Leaving the meeting failed</translation>
    </message>
    <message>
        <source>EndConference Error</source>
        <translation>Ending the meeting failed</translation>
    </message>
    <message>
        <source>MeetingError ControlError</source>
        <translation>The meeting could not be controlled</translation>
    </message>
    <message>
        <source>ModifyTerminalNameError</source>
        <translation>The terminal name could not be changed</translation>
    </message>
    <message>
        <source>MuteTerminalError</source>
        <translation>The terminal could not be muted</translation>
    </message>
    <message>
        <source>TransferMasterError</source>
        <translation>The host role could not be handed over</translation>
    </message>
    <message>
        <source>DropTerminalError</source>
        <translation>The terminal could not be removed</translation>
    </message>
    <message>
        <source>Apply share Failed</source>
        <translation>The request to project failed</translation>
    </message>
    <message>
        <source>Paas server connect error</source>
        <translation>The meeting service could not be reached</translation>
    </message>
    <message>
        <source>离开会议错误</source>
        <translation>Leaving the meeting failed</translation>
    </message>
    <message>
        <source>结束会议错误</source>
        <translation>Ending the meeting failed</translation>
    </message>
</context>
<context>
    <name>VokShowTipWidget</name>
    <message>
        <source>Form</source>
        <translation>Lumadock</translation>
    </message>
</context>
<context>
    <name>DovInfoPanel</name>
    <message>
        <source>结束投影</source>
        <translation>End projection</translation>
    </message>
    <message>
        <source>结束此次投影活动，同时将其他人请出投影室</source>
        <translation>End this projection and ask everyone else to leave the room</translation>
    </message>
    <message>
        <source>暂时离开</source>
        <translation>Leave for now</translation>
    </message>
    <message>
        <source>不结束此次投影活动，您稍后可以通过点击“我要投影”回来。</source>
        <translation>The projection goes on; come back with &quot;Project my screen&quot;.</translation>
    </message>
</context>
<context>
    <name>DovTopBarWidget</name>
    <message>
        <source>Lumadock</source>
        <translation>Lumadock</translation>
    </message>
</context>
<context>
    <name>ShowTipWidget</name>
    <message>
        <source>信息提示</source>
        <translation>Notice</translation>
    </message>
</context>
<context>
    <name>VokArcListViewItem</name>
    <message>
        <source>ArcListItem</source>
        <translation>Lumadock</translation>
    </message>
</context>
<context>
    <name>VokButtonsBar</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>结束</source>
        <translation>End</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>VokMessageDlg</name>
    <message>
        <source>服务器地址,管理员账号或密码输入有误，请重试</source>
        <translation>Wrong server address, administrator or password; please try again</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>VokTopBarWidget</name>
    <message>
        <source>注销</source>
        <translation>Log out</translation>
    </message>
</context>
<context>
    <name>VokXmppLoginSettingWidgetc</name>
    <message>
        <source>服务器地址</source>
        <translation>Server address</translation>
    </message>
    <message>
        <source>请输入服务器地址</source>
        <translation>Enter the server address</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>VokXmppLoginWidget</name>
    <message>
        <source>管理员</source>
        <translation>Administrator</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>注册</source>
        <translation>Sign up</translation>
    </message>
    <message>
        <source>正在登录，请稍等...</source>
        <translation>Signing in, please wait...</translation>
    </message>
</context>
<context>
    <name>DovAutoUpdate</name>
    <message>
        <source>软件更新</source>
        <translation>Software update</translation>
    </message>
    <message>
        <source>无法启动更新程序：%1</source>
        <translation>The updater could not be started: %1</translation>
    </message>
</context>
</TS>
