<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>DovPersonHome</name>
    <message>
        <source>DovPersonHome</source>
        <translation>My home</translation>
    </message>
    <message>
        <source>setting</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>seeother</source>
        <translation>Watch</translation>
    </message>
    <message>
        <source>I take</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>Conference Current state is not idle</source>
        <translation>The screen is in use!</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>服务器连接失败,请稍后重试</source>
        <translation>The server could not be reached, please try again later</translation>
    </message>
    <message>
        <source>服务器已恢复</source>
        <translation>The server is back</translation>
    </message>
    <message>
        <source>网络异常,请检查网络</source>
        <translation>Network problem, please check your network</translation>
    </message>
    <message>
        <source>网络已恢复</source>
        <translation>The network is back</translation>
    </message>
    <message>
        <source>网卡异常</source>
        <translation>Network adapter problem</translation>
    </message>
    <message>
        <source>网卡已恢复</source>
        <translation>The network adapter is back</translation>
    </message>
    <message>
        <source>我的首页</source>
        <translation>My home</translation>
    </message>
</context>
<context>
    <name>logoutPanel</name>
    <message>
        <source>help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>check update</source>
        <translation>Find updates</translation>
    </message>
    <message>
        <source>logout</source>
        <translation>Log out</translation>
    </message>
    <message>
        <source>exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>确定注销当前账号?</source>
        <translation>Log out of this account?</translation>
    </message>
</context>
<context>
    <name>DovHelp</name>
    <message>
        <source>使用帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>1.全部静音的说明</source>
        <translation>1. About Mute all</translation>
    </message>
    <message>
        <source>•全部静音功能仅对主持人可见</source>
        <translation>• Only the host sees Mute all</translation>
    </message>
    <message>
        <source>•点击后，静音&lt;span style=&quot; font-weight:600; color:#00aaff;&quot;&gt;除主持人外&lt;/span&gt;的所有人</source>
        <translation>• It mutes everyone &lt;span style=&quot; font-weight:600; color:#00aaff;&quot;&gt;except the host&lt;/span&gt;</translation>
    </message>
    <message>
        <source>2.碳积分的说明</source>
        <translation>2. About carbon points</translation>
    </message>
    <message>
        <source>•私家车碳排量 = 0.51～2.34kg/公里</source>
        <translation>• A private car emits 0.51 to 2.34 kg of carbon per km</translation>
    </message>
    <message>
        <source>•火车人均碳排量 = 0.062kg/公里</source>
        <translation>• A train emits 0.062 kg of carbon per person per km</translation>
    </message>
    <message>
        <source>•飞机人均碳排量 = 0.18kg/公里</source>
        <translation>• A plane emits 0.18 kg of carbon per person per km</translation>
    </message>
    <message>
        <source>•1棵树1年可吸收碳量 = 5～10kg</source>
        <translation>• A tree absorbs 5 to 10 kg of carbon a year</translation>
    </message>
    <message>
        <source>•1个碳积分 = 实际生活中6kg碳排量 ≈ 1棵树1年可吸收碳量</source>
        <translation>• 1 carbon point = 6 kg of carbon in real life ≈ what a tree absorbs in a year</translation>
    </message>
    <message>
        <source>•徽章中的1棵树 = 3000kg碳 = 实际生活中300～600棵树一年可吸收的碳排量</source>
        <translation>• 1 tree on the badge = 3000 kg of carbon = what 300 to 600 trees absorb in a year</translation>
    </message>
    <message>
        <source>•碳积分越多，您为地球减排做出的贡献越多，为了我们美好的家园继续努力吧～</source>
        <translation>• The more carbon points, the more you cut emissions for the planet. Keep it up!</translation>
    </message>
</context>
</TS>
