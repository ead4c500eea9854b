<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>DovLinkMeeting</name>
    <message>
        <source>ScreenName is not exist</source>
        <translation>投影幕不存在或已失效</translation>
    </message>
    <message>
        <source>The meeting link could not be opened</source>
        <translation>会议链接无法打开</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>您当前正在观看【%1】</source>
        <translation>您当前正在观看【%1】</translation>
    </message>
    <message>
        <source>确定要离开前往【%1】吗？</source>
        <translation>确定要离开前往【%1】吗？</translation>
    </message>
</context>
</TS>
