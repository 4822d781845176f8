// The window's office, for the views it lends to other places.
import { createContext } from "react";
import type { OfficeModel } from "../../model/office/OfficeModel";

export const OfficeContext = createContext<OfficeModel | null>(null);
