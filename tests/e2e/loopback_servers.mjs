// Small loopback servers the end-to-end tests point the application at.
import { createHash } from "node:crypto";
import http from "node:http";

export function listen(server) {
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server.address().port)));
}

// An HTTP server whose pages report back what they saw through /report;
// `redirects` maps paths to the addresses they redirect to. `requested` lists
// the paths asked for.
export async function reportingServer(pageBody, redirects = {}) {
  const reports = [];
  const requested = [];
  const server = http.createServer((req, res) => {
    requested.push(req.url);
    if (Object.hasOwn(redirects, req.url)) {
      res.writeHead(302, { location: redirects[req.url] }).end();
      return;
    }
    if (req.url.startsWith("/report")) {
      let body = "";
      req.on("data", (d) => (body += d));
      req.on("end", () => {
        reports.push(JSON.parse(body));
        res.writeHead(204, { "access-control-allow-origin": "*" }).end();
      });
      return;
    }
    res.writeHead(200, { "content-type": "text/html" }).end(pageBody);
  });
  const port = await listen(server);
  // Pages keep their connections alive; closing drops them too.
  return { port, reports, requested, close: () => { server.close(); server.closeAllConnections(); } };
}

// A WebSocket server that echoes text frames (enough of RFC 6455 for tests).
export async function echoWebSocketServer() {
  const server = http.createServer((_, res) => res.writeHead(426).end());
  server.on("upgrade", (req, socket) => {
    const accept = createHash("sha1")
      .update(req.headers["sec-websocket-key"] + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11")
      .digest("base64");
    socket.write(`HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: ${accept}\r\n\r\n`);
    socket.on("data", (frame) => {
      const opcode = frame[0] & 0x0f;
      if (opcode === 0x8) return socket.end();
      let length = frame[1] & 0x7f;
      let offset = 2;
      if (length === 126) { length = frame.readUInt16BE(2); offset = 4; }
      const mask = frame.subarray(offset, offset + 4);
      const payload = Buffer.from(frame.subarray(offset + 4, offset + 4 + length).map((b, i) => b ^ mask[i % 4]));
      const header = length < 126 ? Buffer.from([0x81, length]) : Buffer.from([0x81, 126, length >> 8, length & 0xff]);
      socket.write(Buffer.concat([header, payload]));
    });
  });
  const port = await listen(server);
  return { port, close: () => server.close() };
}
