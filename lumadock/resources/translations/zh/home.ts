<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>DovPersonHome</name>
    <message>
        <source>DovPersonHome</source>
        <translation>我的首页</translation>
    </message>
    <message>
        <source>setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>seeother</source>
        <translation>观看</translation>
    </message>
    <message>
        <source>I take</source>
        <translation>我要投影</translation>
    </message>
    <message>
        <source>Conference Current state is not idle</source>
        <translation>投影幕使用中！</translation>
    </message>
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
    <name>logoutPanel</name>
    <message>
        <source>help</source>
        <translation>使用帮助</translation>
    </message>
    <message>
        <source>check update</source>
        <translation>检查更新</translation>
    </message>
    <message>
        <source>logout</source>
        <translation>注销</translation>
    </message>
    <message>
        <source>exit</source>
        <translation>退出</translation>
    </message>
</context>
</TS>
