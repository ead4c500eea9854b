<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>DovLinkMeeting</name>
    <message>
        <source>ScreenName is not exist</source>
        <translation>The screen does not exist or has expired</translation>
    </message>
    <message>
        <source>The meeting link could not be opened</source>
        <translation>The meeting link could not be opened</translation>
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
        <source>您当前正在观看【%1】</source>
        <translation>You are watching [%1]</translation>
    </message>
    <message>
        <source>确定要离开前往【%1】吗？</source>
        <translation>Leave and go to [%1]?</translation>
    </message>
</context>
</TS>
