// Traditional Chinese texts of the Workspace interface. A key missing here shows its English text.

import type { WsKey } from "./ws.en";

const ws: Partial<Record<WsKey, string>> = {
};

export default ws;
