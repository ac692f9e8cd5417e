#pragma once
// The one design of the classification configurations: a single row with the
// mask and nature (and, in the chart, the type) of each of the nine groups.
#include <platform/register.h>

class TnKuxDMCfgClassificacao : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  using TnDMClientDataSet::TnDMClientDataSet;

  void ConfigurarTabela(platform::Field* campo) override;
  void ConfigurarCampo(platform::Field* campo) override;
  void ValidarDado() override;

  // Leaving group 1's mask while inserting lays it over the other groups.
  void nClientDataSetMASCGRUPO1DefIntExit();

 protected:
  // What the two registers' tables differ in; the rest of their rows is one.
  struct Forma {
    const char* tabela;
    const char* chave;
    const char* rotuloNatureza;  // %1: the group's number
    const char* dicaNatureza;
    QVariant naturezaPadrao;
    bool tipoGrupo;
  };
  static platform::RegisterDef Tabela(const Forma& forma);

  // The table whose root rows (classification = the bare group digit) freeze a mask.
  virtual QString TabelaRaizes() const = 0;
  virtual QString CampoRaizes() const = 0;
  virtual bool TemTipoGrupo() const = 0;
  // Group 1's nature too, or only groups 2 to 9.
  virtual bool PreencherNaturezaGrupo1() const = 0;

  void nClientDataSetAfterOpen() override;
  void nClientDataSetNewRecord() override;

 private:
  void configurarMascaras();
};
