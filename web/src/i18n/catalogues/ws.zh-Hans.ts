// Simplified Chinese texts of the Workspace interface. A key missing here shows its English text.

import type { WsKey } from "./ws.en";

const ws: Partial<Record<WsKey, string>> = {
  "ws.question.template.budget_warning": "本次任务快到预算上限，已保留当前位置。是否在原剩余额度内继续？回答不会重置预算。",
  "ws.question.template.explicit": "请补充继续当前步骤所需的信息。",
  "ws.question.template.lookup_ambiguous": "找到了多个可能的对象。你指的是哪一个？",
  "ws.question.template.lookup_missing": "两次查找仍未确认目标。你指的是哪位同事或哪项内容？请补充名字、原名或位置。",
  "ws.question.template.runaway_guard": "连续执行已达到防死循环熔断点，进度已保留。请检查是否仍在推进，再选择继续或停止。",
  "ws.question.template.tool_problem": "当前步骤连续遇到问题，进度已保留。你希望先处理哪个卡点，或补充什么信息？",
};

export default ws;
