#pragma once
// The identifiers of the program's two windows and their components, and the
// offsets by which the templates name the program's handler routines.
#include <cstdint>

namespace zelvo::mainwindow {

using WindowId = std::uint32_t;
using ComponentId = std::uint32_t;

inline constexpr WindowId kMainWindow = 0x52010001;
inline constexpr WindowId kConsultWindow = 0x520100A0;

namespace main {
inline constexpr ComponentId kOwn = 0x06010000;
inline constexpr ComponentId kTab = 0x16010002;
inline constexpr ComponentId kHighScoreLabel = 0x160106A7;   // 标签13
inline constexpr ComponentId kStart = 0x16010697;            // 超级按钮_开始取名
inline constexpr ComponentId kHighScores = 0x16010652;       // 列表框_取名_高分名字
inline constexpr ComponentId kCopy = 0x16010653;             // 按钮_取名_复制备选名字
inline constexpr ComponentId kSexLabel = 0x16010651;         // 标签6
inline constexpr ComponentId kBoy = 0x1601064F;              // 单选框_取名_男
inline constexpr ComponentId kGirl = 0x16010650;             // 单选框_取名_女
inline constexpr ComponentId kLengthLabel = 0x1601064E;      // 标签12
inline constexpr ComponentId kLength = 0x1601064D;           // 组合框__取名_字数
inline constexpr ComponentId kFixOption = 0x16010648;        // 选择框_取名_指定汉字
inline constexpr ComponentId kFixLabel1 = 0x16010649;        // 标签2
inline constexpr ComponentId kFixPosition = 0x1601064A;      // 组合框_取名_指定汉字位置
inline constexpr ComponentId kFixLabel2 = 0x1601064B;        // 标签4
inline constexpr ComponentId kFixedText = 0x1601064C;        // 编辑框_取名_指定汉字
inline constexpr ComponentId kAutoLabel1 = 0x16010644;       // 标签5
inline constexpr ComponentId kAutoPick = 0x16010645;         // 选择框_取名_自动挑选高分
inline constexpr ComponentId kThreshold = 0x16010646;        // 编辑框_取名_分数值
inline constexpr ComponentId kAutoLabel2 = 0x16010647;       // 标签7
inline constexpr ComponentId kSurnameLabel = 0x16010643;     // 标签11
inline constexpr ComponentId kSurname = 0x16010642;          // 编辑框_取名_姓氏
inline constexpr ComponentId kBirthLabel = 0x16010640;       // 标签10
inline constexpr ComponentId kBirthDate = 0x1601063D;        // 农历日期框
inline constexpr ComponentId kHour = 0x1601063E;             // 组合框_时
inline constexpr ComponentId kHourLabel = 0x1601063F;        // 标签1
inline constexpr ComponentId kHint = 0x1601041F;             // 标签_取名_名字数1
inline constexpr ComponentId kCount = 0x160101B4;            // 标签_取名_名字数
inline constexpr ComponentId kNames = 0x1601006D;            // 超级列表框_取名_名字列表
}  // namespace main

namespace consult {
inline constexpr ComponentId kOwn = 0x0601009F;
inline constexpr ComponentId kBrowser = 0x160100A1;  // 超文本浏览框1
}  // namespace consult

// Handler offsets from the code base (the program's handler table).
enum HandlerOffset : std::uint32_t {
  kMainCreated = 0x00,
  kExitPrompt = 0x10,
  kOpenConsult = 0x20,
  kStartStop = 0x30,
  kCopyHighScores = 0x40,
  kFixedOption = 0x50,
  kAutoPickOption = 0x60,
  kNoAction = 0x70,
  kConsultCreated = 0x80,
  kFitBrowser = 0x90,
};

}  // namespace zelvo::mainwindow
