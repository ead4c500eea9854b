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
