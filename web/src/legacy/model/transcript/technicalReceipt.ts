// Replies often end with a receipt of ids and statuses meant for
// troubleshooting; it folds away under "Technical details".

const HEADING = /^(?:delivery|execution|technical) receipt$|^(?:投递|执行|技术)回执$|^技术详情$/i;
const FIELD = /^(?:[-*+]\s+|\d+[.)]\s+)?`?(?:status|recipient|session(?:id| id)|turn(?:id| id)|task(?:id| id)|provider(?:session)?id|runtime(?:session)?id|agentref|operationid)`?\s*[:：]/i;

function headingText(line: string): string {
  return line
    .trim()
    .replace(/^#{1,6}\s*/, "")
    .replace(/^[*_`]+|[*_`]+$/g, "")
    .replace(/\s*[:：]\s*$/, "")
    .trim();
}

const joined = (lines: readonly string[]) => lines.join("\n").replace(/\n{3,}/g, "\n\n").trim();

export interface ReceiptSplit {
  readonly visible: string;
  readonly technical: string | null;
}

export function splitTechnicalReceipt(text: string): ReceiptSplit {
  const lines = text.split(/\r?\n/);
  for (let heading = 0; heading < lines.length; heading += 1) {
    if (!HEADING.test(headingText(lines[heading] ?? ""))) continue;
    let end = heading + 1;
    let fields = 0;
    while (end < lines.length) {
      const line = (lines[end] ?? "").trim();
      if (line === "") end += 1;
      else if (FIELD.test(line)) {
        fields += 1;
        end += 1;
      } else break;
    }
    if (fields < 2) continue;
    return {
      visible: joined([...lines.slice(0, heading), ...lines.slice(end)]),
      technical: joined(lines.slice(heading + 1, end)),
    };
  }
  return { visible: text, technical: null };
}
