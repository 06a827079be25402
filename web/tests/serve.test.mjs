// web/serve, the server behind `make serve-web`: a port that is already taken is one line naming
// the address, and a nonzero exit; a free port serves the folder.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";

const serve = join(dirname(fileURLToPath(import.meta.url)), "../serve");
let folder;

before(async () => {
  folder = await mkdtemp(join(tmpdir(), "quillstead-serve-"));
  await writeFile(join(folder, "index.html"), "<!doctype html><title>page</title>");
});
after(async () => rm(folder, { recursive: true, force: true }));

function listen(server) {
  return new Promise((done) => server.listen(0, "127.0.0.1", () => done(server.address().port)));
}

function run(args) {
  const child = spawn(serve, args, { stdio: ["ignore", "pipe", "pipe"] });
  const out = { stdout: "", stderr: "" };
  child.stdout.on("data", (d) => (out.stdout += d));
  child.stderr.on("data", (d) => (out.stderr += d));
  out.exited = new Promise((done) => child.on("exit", (code) => done(code)));
  out.child = child;
  return out;
}

test("a port in use is one line and exit 1", async () => {
  const taken = createServer();
  const port = await listen(taken);
  try {
    const result = run([folder, "127.0.0.1", String(port)]);
    assert.equal(await result.exited, 1);
    assert.equal(
      result.stderr,
      `serve: cannot listen on 127.0.0.1:${port}: it is in use (is another server still running?)\n`,
    );
  } finally {
    taken.close();
  }
});

test("a free port serves the folder", async () => {
  const probe = createServer();
  const port = await listen(probe);
  await new Promise((done) => probe.close(done));
  const result = run([folder, "127.0.0.1", String(port)]);
  try {
    let body = "";
    for (let i = 0; i < 50 && !body; ++i) {
      await new Promise((done) => setTimeout(done, 100));
      body = await fetch(`http://127.0.0.1:${port}/`).then((r) => r.text(), () => "");
    }
    assert.match(body, /<title>page<\/title>/);
  } finally {
    result.child.kill();
    await result.exited;
  }
});
