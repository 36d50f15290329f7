// Makes the web app's icons (icon-192.png, icon-512.png beside this file) from a screenshot of
// the logo scene, cut around the logo's tile and scaled in headless Chromium:
//   xvfb-run -a -s "-screen 0 1700x3000x24" build/release/src/ballchain --size 1620x2880 \
//       --frames 30 --mute --screenshot /tmp/logo.png
//   node web/icons/make-icons.mjs /tmp/logo.png
// The tile sits at the same place of the screen at any size (as a part of its width and height).
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const shot = process.argv[2];
if (!shot) {
  console.error("usage: node web/icons/make-icons.mjs LOGO_SCREENSHOT.png");
  process.exit(2);
}
const chromiumPath = process.env.CHROMIUM || execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
const browser = await chromium.launch({ executablePath: chromiumPath });
const page = await browser.newPage();
for (const size of [192, 512]) {
  const png = await page.evaluate(async ({ base64, size }) => {
    const image = new Image();
    image.src = "data:image/png;base64," + base64;
    await image.decode();
    // The tile's centre, and a square around it with a margin of the background (the part a
    // launcher may cut off for its own shape).
    const cx = image.width * 0.5, cy = image.height * 0.4115, side = image.width * 0.47;
    const canvas = document.createElement("canvas");
    canvas.width = canvas.height = size;
    const context = canvas.getContext("2d");
    context.imageSmoothingQuality = "high";
    context.drawImage(image, cx - side / 2, cy - side / 2, side, side, 0, 0, size, size);
    return canvas.toDataURL("image/png").split(",")[1];
  }, { base64: fs.readFileSync(shot).toString("base64"), size });
  fs.writeFileSync(path.join(here, `icon-${size}.png`), Buffer.from(png, "base64"));
}
await browser.close();
