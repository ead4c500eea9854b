<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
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
        <translation>投影幕名称不存在或已失效</translation>
    </message>
    <message>
        <source>Network error</source>
        <translation>网络连接异常，请稍后重试</translation>
    </message>
    <message>
        <source>Login tempUser Failed</source>
        <translation>临时用户登录失败</translation>
    </message>
    <message>
        <source>Report Conference Failed</source>
        <translation>上报会议失败</translation>
    </message>
    <message>
        <source>Get conferenceId by screenName Failed</source>
        <translation>投影幕不存在或已失效</translation>
    </message>
    <message>
        <source>Server Error</source>
        <translation>服务器错误</translation>
    </message>
    <message>
        <source>onStackConnectError</source>
        <translation>服务器错误，请稍后重试</translation>
    </message>
    <message>
        <source>Conference has not start</source>
        <translation>投影幕未启动</translation>
    </message>
    <message>
        <source>startMeeting Failed</source>
        <translation>开始会议失败</translation>
    </message>
    <message>
        <source>server time out</source>
        <translation>服务器连接失败,请稍后重试</translation>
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
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>撤销(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>重做(&amp;R)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>剪切(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>粘贴(&amp;P)</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>&amp;Undo</source>
        <translation>撤销(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>重做(&amp;R)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>剪切(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <source>Copy &amp;Link Location</source>
        <translation>复制链接地址(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>粘贴(&amp;P)</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
</context>
</TS>
