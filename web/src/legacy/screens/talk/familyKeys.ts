// The labels of the tool families a task permission covers.
export const FAMILY_KEYS: Readonly<Record<string, string>> = {
  bash: "taskApprovalBash",
  python: "taskApprovalPython",
  "file-change": "taskApprovalFiles",
};
