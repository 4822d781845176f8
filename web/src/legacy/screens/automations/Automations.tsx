// The board's lazily loaded module: the sidebar and the page.
export { AutomationSidebar } from "./AutomationSidebar";
export { AutomationsPage } from "./AutomationsPage";
