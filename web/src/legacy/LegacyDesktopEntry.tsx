// The older interface's module, loaded lazily by the entry switch. Its file
// name names the loaded chunk, which the start-up checks look for.
export { default } from "./LegacyRoot";
