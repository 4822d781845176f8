// Lint rules for the front end. TypeScript itself (tsc with noUnusedLocals
// and strict) checks names and types; the TypeScript compiler in use has no
// JavaScript API for a type-aware linter, so Babel parses the sources here
// and these rules look for what tsc does not: likely bugs and misuse of hooks.
import js from "@eslint/js";
import babelParser from "@babel/eslint-parser";
import reactHooks from "eslint-plugin-react-hooks";
import { layerRules } from "./eslint.layers.js";

export default [
  { ignores: ["dist/**", "node_modules/**", "test-results/**"] },
  {
    files: ["**/*.{ts,tsx,js,mjs}"],
    languageOptions: {
      parser: babelParser,
      parserOptions: {
        requireConfigFile: false,
        babelOptions: {
          babelrc: false,
          configFile: false,
          presets: [["@babel/preset-typescript", { allowDeclareFields: true }]],
        },
      },
    },
    plugins: { "react-hooks": reactHooks },
    rules: {
      ...js.configs.recommended.rules,
      // Names and their uses are tsc's job; it knows type-only uses.
      "no-undef": "off",
      "no-unused-vars": "off",
      "no-redeclare": "off",
      // Text checks strip and refuse control characters on purpose.
      "no-control-regex": "off",
      "react-hooks/rules-of-hooks": "error",
      "react-hooks/exhaustive-deps": "warn",
      eqeqeq: ["error", "always", { null: "ignore" }],
      "no-var": "error",
      "prefer-const": "error",
    },
  },
  ...layerRules,
];
