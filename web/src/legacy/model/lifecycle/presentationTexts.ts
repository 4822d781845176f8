// The English and Chinese notices of switching engines for a presentation.

export const PRESENTATION_ENGINE_TEXTS = {
  en: {
    switching: (version: string) => `Switching to bundled Tavo engine ${version}, then presentation creation will continue…`,
    unavailable: (version: string) =>
      `Presentation Workbench needs the native surface and editing capabilities in bundled engine ${version}. Restart the bundled engine in Settings and try again.`,
  },
  zh: {
    switching: (version: string) => `正在把 Tavo 引擎升级到安装包内置版本 ${version}，随后继续新建演示文稿…`,
    unavailable: (version: string) => `演示工作台需要 Tavo 引擎 ${version} 的原生右侧 Surface 与编辑能力。请在设置中重启内置引擎后重试。`,
  },
} as const;
