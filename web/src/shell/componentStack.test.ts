import { describe, expect, it } from "vitest";
import { componentNamesFromStack } from "./componentStack";

const v8Stack = `
    at Composer (http://localhost/assets/index-a1.js:1:200)
    at div
    at RendererReadyReporter (http://localhost/assets/index-a1.js:1:900)
    at new RendererErrorBoundary (http://localhost/assets/index-a1.js:1:1200)`;

const jscStack = `
Composer@tavo-app://localhost/assets/index-a1.js:1:200
div@unknown:0:0
@tavo-app://localhost/assets/index-a1.js:1:300
RendererReadyReporter@tavo-app://localhost/assets/index-a1.js:1:900`;

describe("componentNamesFromStack", () => {
  it.each([
    ["V8 frames", v8Stack, ["Composer", "div", "RendererReadyReporter", "RendererErrorBoundary"]],
    ["JavaScriptCore frames", jscStack, ["Composer", "div", "RendererReadyReporter"]],
    ["no matching line", "\n    in Composer\n    Object.<anonymous>", []],
    ["an empty stack", "", []],
    ["a missing stack", undefined, []],
    ["names with dots, dashes and underscores", "    at Chat.Panel_v2-beta (x.js:1:1)", ["Chat.Panel_v2-beta"]],
  ])("reads %s", (_name, stack, expected) => {
    expect(componentNamesFromStack(stack)).toEqual(expected);
  });

  it.each([
    ["V8", (n: number) => `    at Layer${n} (x.js:1:1)`],
    ["JavaScriptCore", (n: number) => `Layer${n}@x.js:1:1`],
  ])("keeps the 12 innermost of 20 %s frames", (_format, frame) => {
    const stack = Array.from({ length: 20 }, (_, i) => frame(i + 1)).join("\n");
    expect(componentNamesFromStack(stack)).toEqual(Array.from({ length: 12 }, (_, i) => `Layer${i + 1}`));
  });
});
