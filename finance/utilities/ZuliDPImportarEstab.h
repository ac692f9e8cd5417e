#pragma once
// The first load of the finance clients: the head-office establishment of
// every company (or of the company of one office) becomes a finance person
// with address and contacts, and a client. Each establishment is one
// transaction; one already imported is skipped, so a second run completes a
// first that stopped.
#include <platform/dataset.h>
#include <platform/process.h>

#include <QDate>
#include <optional>

class TZuliDPImportarEstab : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  TZuliDPImportarEstab();
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;

  struct Estab {
    int CODIGOEMPRESA = 0;
    int CODIGOESTAB = 0;
    QString NOMEFANTASIA;
    QString NOMEEMPRESA;
    QString DESCRTIPOLOGRAD;
    QString ENDERECOESTAB;
    std::optional<int> NUMENDERESTAB;
    QString COMPLENDERESTAB;
    QString BAIRROENDERESTAB;
    QString SIGLAESTADO;
    std::optional<int> CODIGOMUNIC;
    QString CEPENDERESTAB;
    QString DDDFONE;
    QString NUMEROFONE;
    QString EMAIL;
    QString PAGINAINTERNET;
    std::optional<QDate> DATAINICIOATIV;
    std::optional<int> TIPOINSCR;
    QString INSCRFEDERAL;
    QString INSCRESTAD;
    static const platform::FieldMapper<Estab>& MapearFields();
  };

 private:
  // False when the establishment was skipped with its message.
  bool ImportarEstab(const Estab& e, int caixa, int diaVcto);
  bool FAvisouPessoaDuplicada = false;
};
