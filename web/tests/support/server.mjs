// A static file server for the built page, on 127.0.0.1 and a port the system picks, so tests
// can run side by side and never expose anything beyond this machine.
import { spawn } from "node:child_process";
import { createServer } from "node:http";
import { createServer as createNetServer } from "node:net";
import { readFile } from "node:fs/promises";
import { dirname, extname, join, normalize, sep } from "node:path";
import { fileURLToPath } from "node:url";

const Types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".png": "image/png",
};

export async function startServer(root) {
  const base = normalize(root + sep);
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    const file = normalize(join(base, path.endsWith("/") ? path + "index.html" : path));
    if (!file.startsWith(base)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        "Content-Type": Types[extname(file)] || "application/octet-stream",
        "Cache-Control": "no-store",
      });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", resolve);
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// A port free on 127.0.0.1 at the moment of asking, for a server this process starts itself.
export async function freePort() {
  const probe = createNetServer();
  await new Promise((done) => probe.listen(0, "127.0.0.1", done));
  const { port } = probe.address();
  await new Promise((done) => probe.close(done));
  return port;
}

// web/serve (what `make serve-web` runs) serving `folder` on 127.0.0.1, on `port` or a free one;
// it answers before this returns. stop() ends it and waits until it has gone.
export async function startWebServe(folder, port) {
  port ??= await freePort();
  const serve = join(dirname(fileURLToPath(import.meta.url)), "../../serve");
  const child = spawn(serve, [folder, "127.0.0.1", String(port)], { stdio: "ignore" });
  const exited = new Promise((done) => child.on("exit", done));
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; ; i++) {
    if (await fetch(url, { method: "HEAD" }).then(() => true, () => false)) break;
    if (i === 50) {
      child.kill();
      await exited;
      throw new Error(`web/serve did not answer at ${url}`);
    }
    await new Promise((done) => setTimeout(done, 100));
  }
  return { url, port, stop: async () => { child.kill(); await exited; } };
}
