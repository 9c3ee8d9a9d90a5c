<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="el" sourcelanguage="fr">
<context>
    <name>Patient</name>
    <message>
        <source>Patient existant ... Annuler les modifications et rechercher le patient !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les champs en couleur sont obligatoires !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format incorrect pour le poids du patient ... Corrigez S.V.P. !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format incorrect pour la pointure du patient ... Corrigez S.V.P. !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format incorrect pour la taille du patient ... Corrigez S.V.P. !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La fiche du patient n&apos;a pas été enregistrée !</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Situation</name>
    <message>
        <source>Yeux Fermés</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yeux Ouverts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Avec pour stimulation :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>YF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y0</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SqlWrites</name>
    <message>
        <source>La connexion au serveur de la base de données a été perdue : rien n&apos;a été enregistré.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TF_Data</name>
    <message>
        <source>Tables de la base de données absentes. Le logiciel ne peut être lancé.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version des tables incompatible ! Veuillez faire la mise à jour de la base de données.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Information BDE : alias EQUORIX introuvable !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fichier de configuration absent</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TMesures</name>
    <message>
        <source>Erreur Load mesure : </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfmEquorixMain</name>
    <message>
        <source>Cette référence est en cours d&apos;utilisation ... Suppression impossible !</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfmGraph</name>
    <message>
        <source>Latéro-latéral</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Antéro-postérieur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stabilogrammes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stabilogramme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temps (s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Histogrammes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Histogramme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Histo Sectoriel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Histogramme sectoriel  -  36 secteurs de 10°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FFT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Energie (V²/Hz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amplitude (cm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fréquence (Hertz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Corrélation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto corrélation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valeur de l&apos;indice de corrélation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inter Corrélation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inter corrélation XY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Module</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Puissance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Partie réelle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Partie imaginaire</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Naturel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blackman</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cloche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sinus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cosinus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hamming</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hanning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centre Triangle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centre Forces</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Axe Inter-Malléol.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centre Polygone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Energie (%)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RMS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FPM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>clinical::AnalysisPage</name>
    <message>
        <source>Centre du Triangle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centre Statistique des Forces</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Axe Inter-Malléolaire</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centre du Polygone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paramètres stabilométriques</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Surface :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Long. XY :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X moyen :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E. type X :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y moyen :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E. type Y :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LFS :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VFY :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vit. moy :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Var. Vit. :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AN02X :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AN02Y :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Première image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image précédente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image suivante</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tracé global</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Animer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vitesse de l&apos;animation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filtre Passe Bas &lt; 0.4 Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filtre Passe Haut &gt; 0.4 Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Echelle graphe 1:1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Décharger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Effacer la mesure active</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calculs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calculs et infos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visualisation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stato CG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Points</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grille</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Référentiel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pieds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mesure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protocole :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Durée (s) :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fréquence (Hz) :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paramètres du centre de gravité</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copier dans le presse papier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enregistrer dans un fichier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bitmap (*.bmp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exporter les séries dans Excel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Classeur Excel (*.xlsx)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voulez-vous vraiment décharger toutes les mesures ? </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voulez-vous vraiment décharger cette mesure ? </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pas de page de graphes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>clinical::ComparePage</name>
    <message>
        <source>B / A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D / C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C/A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D/B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Première image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image précédente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image suivante</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tracé global</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2 cadres</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4 cadres</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Animer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comparer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comparaison des données posturologiques</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Surface (%)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Longueur (%)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>clinical::EquoraStart</name>
    <message>
        <source>Veuillez fermer les autres applications Kelvane !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attention ! Ludora est ouvert : vous ne pourrez pas faire d&apos;acquisition dans Equora.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>clinical::Forms</name>
    <message>
        <source>Mode édition activé ... Vous devez valider ou annuler !</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>clinical::LoadExaminations</name>
    <message>
        <source>Examens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mesures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Titre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Heure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image précédente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image suivante</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arrêt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lecture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Statique</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dynamique</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Posturologique</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couplage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Posturographie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protocole : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vous pouvez charger au maximum 8 mesures !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Veuillez sélectionner une mesure </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>clinical::ProtocolRun</name>
    <message>
        <source>Plate-forme recalibrée.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Faire descendre le patient de la plate-forme et relancer l&apos;application pour accéder aux acquisitions !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur Réponse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur Port Com</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur inattendue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Positionnez le patient dans la situation :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Acquisition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lancer la visualisation en temps réel.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Acquisition impossible ! Veuillez renseigner la POINTURE et la TAILLE du patient.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>clinical::SpectralWindow</name>
    <message>
        <source>Pics FFT       </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calculs FFT        </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filtre Passe Bas &lt; 0.4 Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filtre Passe Haut &gt; 0.4 Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imprimer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fréq.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amp/Puis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>* : Total = sur la totalité du spectre et non somme des bandes !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mesure </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>clinical::TfmBilan</name>
    <message>
        <source>Examen clinique</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paramètres</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Titre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modifier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gauche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Droite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nouveau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Référence existante !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voulez-vous vraiment supprimer </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>clinical::TfmDefNormes</name>
    <message>
        <source>Normes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Norme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Code Norme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Surface (mm²)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Longueur XY (mm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X moyen (mm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y moyen (mm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LFS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VFY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Var. Vit. (mm/s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AN02X % </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AN02Y %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Romberg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nouveau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modifier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valider</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Veuillez remplir tous les champs !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format incorrect pour la valeur ... Corrigez S.V.P. !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ce code est déjà utilisé ! Veuillez le modifier.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voulez-vous vraiment supprimer </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>clinical::TfmEquorixMain</name>
    <message>
        <source>&amp;Fichiers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Examen clinique</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protocoles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pathologies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Correspondants</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Professions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quitter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Utilitaires</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exportation examens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importation examens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Publipostage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Statistiques</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Graphiques</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pointures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Listes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Patients par correspondant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Patients par pathologie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Patients par profession</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paramètres</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cabinet médical</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Droits d&apos;accès</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Langue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sommaire</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rechercher</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A propos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Patient</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Examen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Acquisition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analyse détaillée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Graphes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comparaison</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rapport</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Courrier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nouveau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recherche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modifier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valider</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imprimer la fiche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imprimer la fiche de ce patient</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imprimer la liste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imprimer la liste des patients</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Identité</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N° Dossier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prénom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date de naissance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lieu de naissance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sexe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date de création</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Utilisateur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mensurations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pointure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Poids (kg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taille (cm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Coordonnées</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Code postal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ville</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tél. professionnel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tél. privé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profession</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Examens antérieurs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imprimer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imprimer l&apos;examen clinique</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Patient et examen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protocole</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Durée (s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fréquence (Hz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temps réel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visualisation en temps réel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valeurs en temps réel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Poids</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inclinaison (°)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Déport (°)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mesure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Heure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enregistre l&apos;image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZedizevUze</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ouvrir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Effacer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enregistrer le document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Police</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plate-forme absente ou défectueuse !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur DLL Veltra code : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Faire descendre le patient de la plate-forme et relancer l&apos;application pour accéder aux acquisitions !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le port de la plate-forme de force n&apos;est pas configuré : renseignez [PlatePosturo] PortComm dans VELTRA.INI.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Examen du %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 du %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aucun examen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ce patient est issu d&apos;un logiciel externe! Souhaitez-vous quand même modifier ce patient ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voulez-vous supprimer ce patient, les examens et les mesures associés ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ajout de la profession</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ans</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voulez-vous supprimer cet examen et les mesures associées ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voulez-vous supprimer cette mesure ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode édition activé ... Vous devez valider ou annuler !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suppression impossible depuis le logiciel Equora</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>clinical::TfmExamen</name>
    <message>
        <source>Examen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Examen clinique</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Titre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Poids (kg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taille (cm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pointure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Correspondant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date de prescription</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pathologie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes de l&apos;examen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interrogatoire</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Détail orthèses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Antéro interne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Antéro externe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Postéro interne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Postéro externe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Classe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enfant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adulte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gauche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Droite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Formule métatarsienne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pied grec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pied carré</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pied égyptien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chaussures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usure (gauche, droite)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ville</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sport</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A talon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Médicales</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sur mesure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Autre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format incorrect pour la pointure du patient ... Corrigez S.V.P. !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format incorrect pour la taille du patient ... Corrigez S.V.P. !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format incorrect pour le poids du patient ... Corrigez S.V.P. !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format incorrect pour la date ... Corrigez S.V.P. !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ajout du correspondant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Correspondants</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prénom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Référence existante !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ajout de la pathologie</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>clinical::TfmGestionTypes</name>
    <message>
        <source>Protocoles d&apos;Acquisition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Durée (s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fréquence (Hz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nombre de mesures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mesure %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mesure %1 - Yeux</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ouverts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fermés</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stimulation %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sans</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Avec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Norme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nouveau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modifier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valider</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gestion des normes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La durée est limitée à </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> s !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Veuillez remplir tous les champs !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format incorrect pour la durée ... Corrigez S.V.P. !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ce code est déjà utilisé ! Veuillez le modifier.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voulez-vous vraiment supprimer </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>clinical::TfmGraph</name>
    <message>
        <source>Graphes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paramètres FFT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Echelle log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Raies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fenêtre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Référentiel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limites de l&apos;analyse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Définir le début</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Définir la fin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valider</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paramètres Histo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abscisses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temps (s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Squelette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Libellés</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tableaux d&apos;énergie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Avec CG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Graphes CG superposés</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Echelle graphe 1:1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FFT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calculs FFT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pics FFT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copier dans le presse papier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enregistrer dans un fichier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bitmap (*.bmp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exporter les séries dans Excel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Classeur Excel (*.xlsx)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pleine page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Autre graphe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les 2 graphes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>clinical::TfmInfosFFT</name>
    <message>
        <source>Calculs FFT</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>clinical::TfmMsgBox</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>clinical::TfmNotes</name>
    <message>
        <source>Examens antérieurs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prénom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Né(e) le</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imprimer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>clinical::TfmPath</name>
    <message>
        <source>Pathologies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Référence existante !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voulez-vous vraiment supprimer </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>clinical::TfmPicsFFT</name>
    <message>
        <source>Pics FFT</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>clinical::TfmPres</name>
    <message>
        <source>Correspondants</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prénom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Identification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ville</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tél.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valider</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Référence existante !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voulez-vous vraiment supprimer </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>clinical::TfmSplash</name>
    <message>
        <source>A propos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Posturologie clinique</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chargement en cours ... Patientez S.V.P.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>practice::ListDialog</name>
    <message>
        <source>Nouveau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modifier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>practice::TF_Confirm</name>
    <message>
        <source>Confirmation...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>practice::TfmCab</name>
    <message>
        <source>Identification du cabinet médical</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tél / Fax</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Site Web</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Changer Logo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Aucun Logo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ouvrir une image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tout (*.jpg *.jpeg *.bmp);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>practice::TfmChangeRef</name>
    <message>
        <source>d&apos;une pathologie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La pathologie :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>est référencé par les patients et les examens suivants :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supprimer la pathologie et en définir une autre pour les examens concernés.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supprimer la pathologie, les examens concernés n&apos;auront plus de pathologie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choix d&apos;une nouvelle pathologie :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La pathologie &quot;%1&quot; va être supprimée.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les examens concernés vont être associés à la pathologie &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les examens concernés n&apos;auront plus de pathologie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>d&apos;un correspondant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le correspondant :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supprimer le correspondant et en définir un autre pour les examens concernés.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supprimer le correspondant, les examens concernés n&apos;auront plus de correspondant.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choix d&apos;un nouveau correspondant :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le correspondant &quot;%1&quot; va être supprimé.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les examens concernés vont être associés au correspondant &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les examens concernés n&apos;auront plus de correspondant.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>d&apos;une profession</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La profession :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>est référencée par les patients :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supprimer la profession et en définir une autre pour les patients concernés.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supprimer la profession, les patients concernés n&apos;auront plus de profession.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choix d&apos;une nouvelle profession :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La profession &quot;%1&quot; va être supprimée.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les patients concernés vont être associés à la profession &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les patients concernés n&apos;auront plus de profession.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>d&apos;une norme :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La norme :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supprimer la norme et en définir une autre pour les mesures concernées.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supprimer la norme, les mesures concernées n&apos;auront plus de norme.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choix d&apos;une nouvelle norme :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La norme &quot;%1&quot; va être supprimée.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les mesures concernées vont être associées à la norme &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les mesures concernées n&apos;auront plus de norme.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assistant pour la suppression %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prénom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Intitulé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options possibles :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt; &amp;Précédent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Suivant &gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Terminer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Fermer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choisissez une nouvelle référence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cliquez sur terminer pour effectuer le changement.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Echec... </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opération réussie...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>practice::TfmInputBox</name>
    <message>
        <source>Nom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>practice::TfmLoad</name>
    <message>
        <source>Nom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prénom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Né(e) le</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chargement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Rechercher</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N° Dossier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sexe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pointure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taille</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Poids</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Supprimer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>practice::TfmLogin</name>
    <message>
        <source>Droits d&apos;accès</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Première mise en service : choisissez le mot de passe de l&apos;ADMINISTRATEUR.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Utilisateur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mot de passe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Utilisateur ou mot de passe incorrect !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le mot de passe ne peut être vide !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les deux mots de passe sont différents !</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>practice::TfmProf</name>
    <message>
        <source>Professions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Référence existante !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voulez-vous vraiment supprimer </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>practice::TfmUser</name>
    <message>
        <source>Utilisateurs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mot de passe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Référence existante !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suppression impossible de l&apos;ADMINISTRATEUR !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voulez-vous vraiment supprimer </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cette référence est en cours d&apos;utilisation ... Suppression impossible !</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>practice::TtfCnil</name>
    <message>
        <source>Cnil information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vous allez créer une base de données informatisée de vos patients contenant des informations médicales confidentielles.

La loi n° 78-17 du 6 janvier 1978 relative à l&apos;informatique, aux fichiers et aux libertés s&apos;applique à ce fichier, notamment :
- l&apos;article 26 : toute personne peut s&apos;opposer, pour des raisons légitimes, à ce que des informations nominatives la concernant fassent l&apos;objet d&apos;un traitement ;
- l&apos;article 34 : toute personne justifiant de son identité a le droit d&apos;interroger le responsable du fichier pour savoir s&apos;il détient des informations la concernant et d&apos;en obtenir communication ;
- l&apos;article 40 : lorsque ce droit d&apos;accès porte sur des informations à caractère médical, celles-ci ne peuvent être communiquées à l&apos;intéressé que par l&apos;intermédiaire d&apos;un médecin qu&apos;il désigne à cet effet.

En tant que responsable de ce fichier, il vous appartient de connaître les obligations liées à la conservation des informations relatives à vos patients : informer vos patients, garantir la sécurité et la confidentialité des données, n&apos;en conserver que ce qui est nécessaire au suivi médical et pendant la durée utile, répondre aux demandes d&apos;accès et de rectification.

Ce traitement doit être déclaré à la Commission nationale de l&apos;informatique et des libertés (CNIL) :
Commission nationale de l&apos;informatique et des libertés
3, place de Fontenoy - TSA 80715
75334 PARIS CEDEX 07
Téléphone : 01 53 73 22 22
Télécopie : 01 53 73 22 00
Renseignements : site internet www.cnil.fr (formalités, fiches pratiques) et permanence de renseignement juridique par téléphone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ne plus afficher ce message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>training::ExercisePage</name>
    <message>
        <source>Stabilisation 3D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfert d&apos;appuis 3D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stabilisation et Transfert d&apos;appuis 3D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paramètres</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lancer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imprimer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Heure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Niveau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Score</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Historique de progression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aucun patient n&apos;est sélectionné !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aucun niveau n&apos;est défini pour cet exercice !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les LIMITES de stabilité du patient sont obligatoires. Merci de renseigner ces champs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voulez-vous vraiment supprimer cette séquence ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le score n&apos;a pas pu être enregistré :</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>training::LoadGameRecords</name>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Heure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exercice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Niveau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Score</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>training::LudoraStart</name>
    <message>
        <source>Veuillez fermer les autres applications Kelvane !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attention ! Equora est ouvert : vous ne pourrez pas lancer les exercices dans Ludora.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sauvegarde en cours ... Patientez</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>training::TfmLudorixMain</name>
    <message>
        <source>Mode édition activé ... Vous devez valider ou annuler !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prénom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date de naissance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lieu de naissance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Code postal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tél. professionnel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tél. privé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pointure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Poids (kg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taille (cm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Avant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arrière</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gauche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Droite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fichiers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Professions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quitter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Utilitaires</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Publipostage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paramètres</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cabinet médical</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Droits d&apos;accès</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Langue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sommaire</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rechercher</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A propos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Patient</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Evaluation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exercices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scénarios</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lancer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imprimer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ouvrir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lancer le scénario</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nouveau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recherche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modifier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valider</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limites de stabilité</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imprimer la fiche de ce patient</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imprimer la liste des patients</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N° Dossier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ville</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sexe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profession</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plate-forme absente ou défectueuse !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur DLL Veltra code : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Faire descendre le patient de la plate-forme et relancer l&apos;application pour accéder aux acquisitions !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voulez-vous supprimer ce patient et les séquences associées ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ajout de la profession</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voulez-vous quitter ?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>training::TfmParam3D</name>
    <message>
        <source>Débutant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Facile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moyen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Difficile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paramètres 3D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Niveau de l&apos;Exercice :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Durée (s) :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le programme 3D n&apos;a pas pu être lancé :</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>training::TfmSplash</name>
    <message>
        <source>A propos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rééducation de l&apos;équilibre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chargement en cours ... Patientez S.V.P.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>training::balls::TfmBallChase</name>
    <message>
        <source>Absolu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Différentiel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Absolu &amp; Traine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Différentiel &amp; Traine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cercle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1/4 de Cercle Avant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1/4 de Cercle Arrière</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1/4 de Cercle Gauche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1/4 de Cercle Droit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nombre de valeurs incorrect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valeur %1 : nombre entier attendu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valeur %1 : valeur hors limites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Veuillez remplir tous les numéros de balle !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valeur %1 : grille illisible</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les cibles doivent être numérotées à la suite à partir de 1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>training::balls::TfmBallParam</name>
    <message>
        <source>Couleur des chiffres</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mouvement :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mire :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centré :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diagonales :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Son :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aléatoire :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chenille :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taille Personnage :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vitesse :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temporisation (s) :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taille Balles :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 valeur incorrecte.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Veuillez remplir tous les champs !</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>training::balls::TfmClockParam</name>
    <message>
        <source>Paramètres de Poursuite de Balles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Balle %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Numéros des balles :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nombre Balles :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Distance :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couleur Cible :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couleur Chiffres :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couleur Balles :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mouvement :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mire :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centré :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diagonales :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Son :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aléatoire :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chenille :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taille Personnage :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vitesse :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taille Balles :</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>training::balls::TfmTargetParam</name>
    <message>
        <source>Paramètres d&apos;Apparition de Balles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couleur Cibles :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couleur Chiffres :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Effacer &amp;dernier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tout effacer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cibles :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mouvement :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mire :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centré :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diagonales :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Son :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chenille :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taille Personnage :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vitesse :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temporisation (s) :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taille Balles :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Veuillez remplir tous les champs !</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>training::games::GameCatalogue</name>
    <message>
        <source>Ping Pong</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Poursuite de Balles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apparition de Balles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Surface de poussée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PacMan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stabilisation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Initiation à la marche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bulle (Haut)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bulle (Droite)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bulle (Bas)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bulle (Gauche)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bulle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Poursuite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bataille navale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tour du monde</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lettres</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jeu sonore 2 objets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jeu sonore haut parleur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jeu sonore haut-parleur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jeu sonore tortue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jeu sonore sans visuel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slalom urbain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ski</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>training::games::LevelText</name>
    <message>
        <source>nombre entier attendu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>valeur hors limites (%1 à %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>case à cocher attendue (-1 ou 0)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>couleur attendue (0 à 16777215)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>choix hors liste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 caractères attendus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>caractère non permis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>champ inconnu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valeur %1 : %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Niveau incomplet : %1 valeurs sur %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Niveau mal formé : %1 valeurs au lieu de %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>training::games::TfmColor</name>
    <message>
        <source>Couleurs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>training::games::TfmGame</name>
    <message>
        <source>Lancer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quitter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Score :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ce niveau ne peut pas être joué : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voulez-vous rejouer ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plate-forme absente ou défectueuse !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Partie terminée ! Voulez-vous rejouer ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La partie n&apos;a pas pu être enregistrée : %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>training::games::TfmGameParam</name>
    <message>
        <source>Paramètres de %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Niveau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paramètres</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Niveau :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Personnage :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nouveau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modifier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valider</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Veuillez remplir tous les champs !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Niveau invalide : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ce code est déjà utilisé ! Veuillez le modifier.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voulez-vous vraiment supprimer </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choix du personnage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bitmaps (*.bmp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode édition activé ... Vous devez valider ou annuler !</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
