<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>settingManager</name>
    <message>
        <source>settingManager</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>audio setting</source>
        <translation>音频</translation>
    </message>
    <message>
        <source>common setting</source>
        <translation>常规</translation>
    </message>
    <message>
        <source>myprofile</source>
        <translation>我的资料</translation>
    </message>
    <message>
        <source>screen setting</source>
        <translation>投影幕设置</translation>
    </message>
    <message>
        <source>about</source>
        <translation>关于软件</translation>
    </message>
    <message>
        <source>FeedBack</source>
        <translation>使用反馈</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>提交</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>您输入了反馈信息,是否提交?</source>
        <translation>您输入了反馈信息,是否提交?</translation>
    </message>
</context>
<context>
    <name>AudioSetting</name>
    <message>
        <source>Check Audio</source>
        <translation>检测扬声器</translation>
    </message>
    <message>
        <source>Check Mic</source>
        <translation>检测麦克风</translation>
    </message>
    <message>
        <source>check audio</source>
        <translation>扬声器检测</translation>
    </message>
    <message>
        <source>check Mic</source>
        <translation>麦克风检测</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>volume</source>
        <translation>音量</translation>
    </message>
    <message>
        <source>Use Local On Meeting</source>
        <translation>正在会议中</translation>
    </message>
    <message>
        <source>点击后会播放一段测试音，用于扬声器检测</source>
        <translation>点击后会播放一段测试音，用于扬声器检测</translation>
    </message>
    <message>
        <source>如果您无法听到测试音，请更换扬声器</source>
        <translation>如果您无法听到测试音，请更换扬声器</translation>
    </message>
    <message>
        <source>如果您无法听到测试音，请更换麦克风</source>
        <translation>如果您无法听到测试音，请更换麦克风</translation>
    </message>
</context>
<context>
    <name>CommonSetting</name>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;application&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;应用&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>auto start</source>
        <translation>开机时启动Lumadock</translation>
    </message>
    <message>
        <source>mini app to systemtray</source>
        <translation>最小化窗口到系统托盘</translation>
    </message>
    <message>
        <source>fullscreen on meeting</source>
        <translation>观看投影幕时自动选择全屏</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;File&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;文件&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>ScreenCaptrue saved Location</source>
        <translation>将我的截屏文件保存在：</translation>
    </message>
    <message>
        <source>change</source>
        <translation>更改位置</translation>
    </message>
    <message>
        <source>open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>diskFree：</source>
        <translation>剩余</translation>
    </message>
    <message>
        <source>OpenDirectory</source>
        <translation>打开目录</translation>
    </message>
    <message>
        <source>The setting could not be saved</source>
        <translation>设置保存失败</translation>
    </message>
    <message>
        <source>The folder could not be opened</source>
        <translation>文件夹无法打开</translation>
    </message>
    <message>
        <source>G空间</source>
        <translation>G空间</translation>
    </message>
</context>
<context>
    <name>ScreenSetting</name>
    <message>
        <source>screenname:</source>
        <translation>投影幕名称:</translation>
    </message>
    <message>
        <source>password:</source>
        <translation>密      码:</translation>
    </message>
    <message>
        <source>modify screen</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>screenName is empty</source>
        <translation>请输入有效的投影幕名称</translation>
    </message>
    <message>
        <source>screen name not validate</source>
        <translation>请输入有效的昵称</translation>
    </message>
    <message>
        <source>ScreenInformation modify success</source>
        <translation>投影幕信息修改成功</translation>
    </message>
    <message>
        <source>长度5~12位, 需含汉字, 可包含数字、字母 、- 、_</source>
        <translation>长度5~12位, 需含汉字, 可包含数字、字母 、- 、_</translation>
    </message>
    <message>
        <source>长度1-9位可包含数字、字母(区分大小写)</source>
        <translation>长度1-9位可包含数字、字母(区分大小写)</translation>
    </message>
    <message>
        <source>(密码设置后，其他人观看此投影幕时需输入该密码)</source>
        <translation>(密码设置后，其他人观看此投影幕时需输入该密码)</translation>
    </message>
</context>
<context>
    <name>MyProfile</name>
    <message>
        <source>phone:</source>
        <translation>手 机 :</translation>
    </message>
    <message>
        <source>password:</source>
        <translation>密 码 :</translation>
    </message>
    <message>
        <source>nickname:</source>
        <translation>昵 称 :</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>邮 箱 :</translation>
    </message>
    <message>
        <source>modify</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>input right formate password</source>
        <translation>请输入有效的密码</translation>
    </message>
    <message>
        <source>input right formate nickname</source>
        <translation>请输入有效的昵称</translation>
    </message>
    <message>
        <source>user information modify success</source>
        <translation>用户信息修改成功</translation>
    </message>
    <message>
        <source>长度6-16位可包含数字、字母(区分大小写)</source>
        <translation>长度6-16位可包含数字、字母(区分大小写)</translation>
    </message>
    <message>
        <source>长度2-16位可包含字母、数字、汉字、下划线</source>
        <translation>长度2-16位可包含字母、数字、汉字、下划线</translation>
    </message>
    <message>
        <source>请输入有效的昵称</source>
        <translation>请输入有效的昵称</translation>
    </message>
    <message>
        <source>请输入有效的密码</source>
        <translation>请输入有效的密码</translation>
    </message>
</context>
<context>
    <name>DovFeedBack</name>
    <message>
        <source>feedback</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>feedback content is empty</source>
        <translation>请输入您的宝贵意见</translation>
    </message>
    <message>
        <source>feedback successed</source>
        <translation>操作成功</translation>
    </message>
    <message>
        <source>feedback failed</source>
        <translation>用户反馈提交失败</translation>
    </message>
    <message>
        <source>The feedback text could not be kept</source>
        <translation>反馈内容保存失败</translation>
    </message>
    <message>
        <source>请输入您的宝贵意见</source>
        <translation>请输入您的宝贵意见</translation>
    </message>
</context>
</TS>
