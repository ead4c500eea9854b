<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>LoginMainWindow</name>
    <message>
        <source>DovHome</source>
        <translation>首页-未登录</translation>
    </message>
    <message>
        <source>loginPage</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>ForgetS1</source>
        <translation>忘记密码</translation>
    </message>
    <message>
        <source>ForgetS2</source>
        <translation>重置密码</translation>
    </message>
    <message>
        <source>RegisterWidget</source>
        <translation>注册</translation>
    </message>
    <message>
        <source>register success</source>
        <translation>注册成功</translation>
    </message>
    <message>
        <source>reset password success,starting login</source>
        <translation>新密码设置成功,正在为您登录</translation>
    </message>
</context>
<context>
    <name>loginPage</name>
    <message>
        <source>Form</source>
        <translation>Lumadock</translation>
    </message>
    <message>
        <source>loginPage</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>请输入手机号吗</source>
        <translation>请输入手机号</translation>
    </message>
    <message>
        <source>请输入手机号码</source>
        <translation>请输入手机号</translation>
    </message>
    <message>
        <source>login</source>
        <translation>登 录</translation>
    </message>
    <message>
        <source>ForgetPass</source>
        <translation>忘记密码?</translation>
    </message>
    <message>
        <source>Register</source>
        <translation>注册</translation>
    </message>
    <message>
        <source>Username or passWord is wrong!</source>
        <translation>手机号或密码错误!</translation>
    </message>
    <message>
        <source>phone number is empty! input phone number</source>
        <translation>请输入手机号</translation>
    </message>
    <message>
        <source>input password</source>
        <translation>请输入密码</translation>
    </message>
    <message>
        <source>请输入密码</source>
        <translation>请输入密码</translation>
    </message>
    <message>
        <source>长度6-16位可以包含数字、字母（区分大小写）</source>
        <translation>长度6-16位可以包含数字、字母（区分大小写）</translation>
    </message>
    <message>
        <source>服务器连接失败,请稍后重试</source>
        <translation>服务器连接失败,请稍后重试</translation>
    </message>
    <message>
        <source>服务器已经恢复</source>
        <translation>服务器已经恢复</translation>
    </message>
    <message>
        <source>网络异常,请检查网络</source>
        <translation>网络异常,请检查网络</translation>
    </message>
    <message>
        <source>网络已经恢复</source>
        <translation>网络已经恢复</translation>
    </message>
</context>
<context>
    <name>DovHome</name>
    <message>
        <source>see others</source>
        <translation>看别人的投影幕</translation>
    </message>
    <message>
        <source>I want</source>
        <translation>我要投影</translation>
    </message>
    <message>
        <source>login</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>register</source>
        <translation>注册</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>版本：</translation>
    </message>
    <message>
        <source>Version 1.0</source>
        <translation>版本：1.0</translation>
    </message>
    <message>
        <source>Conference Current state is not idle</source>
        <translation>投影幕使用中！</translation>
    </message>
    <message>
        <source>Lumadock</source>
        <translation>Lumadock</translation>
    </message>
</context>
<context>
    <name>waitLoginingWlg</name>
    <message>
        <source>conneting...</source>
        <translation>连接中...</translation>
    </message>
</context>
<context>
    <name>EnterMeetingWlg</name>
    <message>
        <source>entering...</source>
        <translation>正在进入...</translation>
    </message>
    <message>
        <source>ScreenName:</source>
        <translation>投影幕名称：</translation>
    </message>
    <message>
        <source>ScreenOwner:</source>
        <translation>投影幕所有人：</translation>
    </message>
</context>
<context>
    <name>ForgetS1</name>
    <message>
        <source>ForgetS1</source>
        <translation>忘记密码</translation>
    </message>
    <message>
        <source>input phone number</source>
        <translation>请输入手机号</translation>
    </message>
    <message>
        <source>input phone nubmer</source>
        <translation>请输入手机号</translation>
    </message>
    <message>
        <source>请输入手机号码</source>
        <translation>请输入手机号</translation>
    </message>
    <message>
        <source>phone number formate is wrong</source>
        <translation>请输入标红的区域</translation>
    </message>
    <message>
        <source>phonenumber and verify code is empty</source>
        <translation>请输入手机号和验证码</translation>
    </message>
    <message>
        <source>input verify code</source>
        <translation>请输入验证码</translation>
    </message>
    <message>
        <source>verifyCode is wrong!</source>
        <translation>验证码错误!</translation>
    </message>
    <message>
        <source>can not get verify code</source>
        <translation>验证码发送失败</translation>
    </message>
    <message>
        <source> &lt; 返回</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>请输入验证码</source>
        <translation>请输入验证码</translation>
    </message>
    <message>
        <source>获取验证码</source>
        <translation>获取验证码</translation>
    </message>
    <message>
        <source>下一步</source>
        <translation>下一步</translation>
    </message>
</context>
<context>
    <name>ForgetS2</name>
    <message>
        <source>ForgetS2</source>
        <translation>重置密码</translation>
    </message>
    <message>
        <source>please input password</source>
        <translation>请输入有效的密码</translation>
    </message>
    <message>
        <source>password is empty</source>
        <translation>请输入有效的密码</translation>
    </message>
    <message>
        <source>password format wrong </source>
        <translation>请输入有效的密码</translation>
    </message>
    <message>
        <source>长度6-16位可包含数字 字母(区分大小写)</source>
        <translation>长度6-16位可包含数字 字母(区分大小写)</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>     &lt; 返回</source>
        <translation>     &lt; 返回</translation>
    </message>
</context>
<context>
    <name>RegisterWidget</name>
    <message>
        <source>RegisterWidget</source>
        <translation>注册</translation>
    </message>
    <message>
        <source>&lt; 返回</source>
        <translation>&lt;返回</translation>
    </message>
    <message>
        <source>phone number is empty</source>
        <translation>请输入手机号</translation>
    </message>
    <message>
        <source>phone number is empty!</source>
        <translation>请输入手机号</translation>
    </message>
    <message>
        <source>phone number is wrong</source>
        <translation>请输入有效手机号</translation>
    </message>
    <message>
        <source>phone already registed</source>
        <translation>该号码已被注册，建议您通过“忘记密码”找回密码</translation>
    </message>
    <message>
        <source>please input read region</source>
        <translation>手机号或验证码错误</translation>
    </message>
    <message>
        <source>Password format is wrong</source>
        <translation>请输入有效的密码</translation>
    </message>
    <message>
        <source>phone number format wrong</source>
        <translation>请输入有效手机号</translation>
    </message>
    <message>
        <source>长度2-6位 可包含数字 字母 汉字 下划线</source>
        <translation>长度2-16位 可包含数字 字母 汉字 下划线</translation>
    </message>
    <message>
        <source>请输入手机号</source>
        <translation>请输入手机号</translation>
    </message>
    <message>
        <source>请输入验证码</source>
        <translation>请输入验证码</translation>
    </message>
    <message>
        <source>获取验证码</source>
        <translation>获取验证码</translation>
    </message>
    <message>
        <source>请输入昵称</source>
        <translation>请输入昵称</translation>
    </message>
    <message>
        <source>请输入密码</source>
        <translation>请输入密码</translation>
    </message>
    <message>
        <source>请输入邮箱</source>
        <translation>请输入邮箱</translation>
    </message>
    <message>
        <source>我已阅读并同意</source>
        <translation>我已阅读并同意</translation>
    </message>
    <message>
        <source>《使用条款》</source>
        <translation>《使用条款》</translation>
    </message>
    <message>
        <source>和</source>
        <translation>和</translation>
    </message>
    <message>
        <source>《隐私权相关政策》</source>
        <translation>《隐私权相关政策》</translation>
    </message>
    <message>
        <source>完 成</source>
        <translation>完 成</translation>
    </message>
    <message>
        <source>长度6-16可包含数字 字母(区分大小写)</source>
        <translation>长度6-16可包含数字 字母(区分大小写)</translation>
    </message>
    <message>
        <source>验证码发送失败!</source>
        <translation>验证码发送失败!</translation>
    </message>
    <message>
        <source>手机号或验证码错误</source>
        <translation>手机号或验证码错误</translation>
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
    <name>ForgetAndregWidget</name>
    <message>
        <source>忘记密码</source>
        <translation>忘记密码</translation>
    </message>
    <message>
        <source>注册</source>
        <translation>注册</translation>
    </message>
</context>
<context>
    <name>VerifyCodeCountdown</name>
    <message>
        <source>获取验证码</source>
        <translation>获取验证码</translation>
    </message>
    <message>
        <source>重新获取(%1)</source>
        <translation>重新获取(%1)</translation>
    </message>
</context>
</TS>
