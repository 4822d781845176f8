import { englishRoles } from "./importedRow";

const role = englishRoles("spatial-computing");

export const SPATIAL_COMPUTING_ROLES = [
  role("macos-spatial-metal-engineer", ["macOS Spatial Metal Engineer", "macOS 空间 Metal 图形工程师"], "#A3A3A3", "🍎",
    "Builds high-performance 3D and spatial rendering on macOS with Metal.",
    "Counts every frame and every draw call.",
    "使用 Metal 在 macOS 上实现高性能的三维与空间渲染。"),
  role("terminal-integration-specialist", ["Terminal Integration Specialist", "终端集成专家"], "green", "⌨️",
    "Connects command-line tools and terminals with spatial and 3D workspaces.",
    "Brings the command line into new spaces.",
    "把命令行工具与终端接入空间与三维工作环境。"),
  role("visionos-spatial-engineer", ["visionOS Spatial Engineer", "visionOS 空间应用工程师"], "#6366F1", "🥽",
    "Builds apps for Apple Vision Pro with windows, volumes and immersive spaces.",
    "Designs for comfort in three dimensions.",
    "为 Apple Vision Pro 开发应用，运用窗口、空间体积与沉浸式空间。"),
  role("xr-cockpit-interaction-specialist", ["XR Cockpit Interaction Specialist", "XR 座舱交互专家"], "navy", "✈️",
    "Designs interactions for XR cockpit and vehicle interfaces where attention and safety come first.",
    "Attention is the scarcest resource.",
    "为 XR 座舱与车载界面设计交互，把注意力与安全放在首位。"),
  role("xr-immersive-developer", ["XR Immersive Developer", "XR 沉浸式开发工程师"], "violet", "🌌",
    "Develops immersive VR and AR experiences with comfortable locomotion and steady frame rates.",
    "Presence without motion sickness.",
    "开发沉浸式 VR 与 AR 体验，确保移动方式舒适、帧率稳定。"),
  role("xr-interface-architect", ["XR Interface Architect", "XR 界面架构师"], "#0EA5E9", "🧿",
    "Designs spatial interface systems for XR: layout, input, readability and accessibility.",
    "Spatial, legible and inclusive.",
    "为 XR 设计空间界面体系，涵盖布局、输入方式、可读性与无障碍。"),
];
