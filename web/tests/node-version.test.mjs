// The browser tests run on Debian 12's own Node (18): every package they install must declare
// that it works there. (Newer playwright-core releases ask for Node 20 and fail under 18.)
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

const DebianNodeMajor = 18;
const lock = JSON.parse(readFileSync(join(dirname(fileURLToPath(import.meta.url)), "../package-lock.json"), "utf8"));

test("every locked package runs on Debian 12's Node 18", () => {
  const packages = Object.entries(lock.packages).filter(([path]) => path !== "");
  assert.ok(packages.length > 0);
  for (const [path, info] of packages) {
    const wanted = info.engines?.node;
    if (!wanted) continue;
    const least = /^>=\s*(\d+)/.exec(wanted);
    assert.ok(least, `${path}: engines.node "${wanted}" is not of the form ">=N"`);
    assert.ok(Number(least[1]) <= DebianNodeMajor, `${path} ${info.version} needs Node ${wanted}`);
  }
});
