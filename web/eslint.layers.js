// The front end's layers, lowest first. A folder may import its own layer and
// those below it, never one above, and the two interfaces never import each
// other. Each rule lists, for the files it covers, every import it refuses;
// flat config lets a later rule replace an earlier one for the same files, so
// an inner folder's rule repeats its outer folder's refusals.

// A relative import that climbs out to one of the named folders.
const climbsTo = (names) => `^(\\.\\./)+(${names.join("|")})(/|$)`;

const refuse = (names, message) => ({ regex: climbsTo(names), message });

const ABOVE_TOP = ["shell", "crash"];
const INTERFACES = ["workspace", "legacy"];
const CONSUMERS = ["ui", ...INTERFACES, ...ABOVE_TOP];

// Top-level folders: what each may not import.
const TOP = {
  native: ["i18n", "lib", "rpc", "theme", ...CONSUMERS],
  i18n: ["lib", "rpc", "theme", ...CONSUMERS],
  lib: ["rpc", "theme", ...CONSUMERS],
  rpc: ["theme", ...CONSUMERS],
  theme: ["rpc", ...CONSUMERS],
  ui: ["rpc", ...INTERFACES, ...ABOVE_TOP],
  workspace: ["legacy", ...ABOVE_TOP],
  legacy: ["workspace", ...ABOVE_TOP],
  crash: ["shell"],
  testing: [...INTERFACES, ...ABOVE_TOP],
};

const topRefusals = (folder) => [refuse(TOP[folder], `${folder}/ may not import a higher layer or the other interface`)];

// Inside an interface: its protocol folder, then its model, then its screens,
// then its root. Screens share only through screens/shared/; main/ composes.
function interfaceRules(name, protocolFolder, roots) {
  const base = topRefusals(name);
  const toRoot = { regex: `^(\\.\\./)+(${roots.join("|")})$`, message: `only the entry switch loads the ${name} root` };
  const rule = (files, refusals, ignores) => ({
    files,
    ...(ignores ? { ignores } : {}),
    rules: { "no-restricted-imports": ["error", { patterns: [...base, ...refusals] }] },
  });
  const screensOnly = [toRoot, refuse(["main"], "only screens/main/ composes screens; share through screens/shared/")];
  const noDesktop = refuse(["native"], "screens reach the desktop through the model");
  return [
    rule([`src/${name}/${protocolFolder}/**`], [refuse(["model", "screens"], `${protocolFolder}/ may not import the model or screens`), toRoot]),
    rule([`src/${name}/model/**`], [refuse(["screens"], "model/ may not import screens"), toRoot]),
    rule([`src/${name}/screens/**`], [...screensOnly, noDesktop], [`src/${name}/screens/main/**`, `src/${name}/screens/shared/**`]),
    rule([`src/${name}/screens/main/**`], [toRoot, noDesktop]),
    rule([`src/${name}/screens/shared/**`], [
      ...screensOnly,
      noDesktop,
      { regex: "^\\.\\./(?!shared/)[^./][^/]*/", message: "screens/shared/ may not import a screen" },
    ]),
  ];
}

// Screens act through model operations; a raw request is the model's business.
const screenRequests = {
  files: ["src/workspace/screens/**", "src/legacy/screens/**"],
  rules: {
    "no-restricted-syntax": [
      "error",
      {
        selector: "CallExpression[callee.property.name=/^(workspaceRequest|localChannelRequest)$/]",
        message: "screens act through model operations, never a raw request",
      },
    ],
  },
};

export const layerRules = [
  ...Object.keys(TOP).map((folder) => ({
    files: [`src/${folder}/**`],
    rules: { "no-restricted-imports": ["error", { patterns: topRefusals(folder) }] },
  })),
  ...interfaceRules("workspace", "core", ["WorkspaceRoot", "WorkspaceLocalDev"]),
  ...interfaceRules("legacy", "engine", ["LegacyRoot", "LegacyDesktopEntry"]),
  screenRequests,
];
