// The start-up sequence of the splash frmSplash; the Qt splash forwards to it.
#pragma once
namespace frmSplash {
void Form_Activate();
void cmdOk_Click();
}  // namespace frmSplash
